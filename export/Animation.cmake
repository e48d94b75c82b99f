# Animations: animated WebP through libwebp's animation encoder, GIF through giflib.
pkg_check_modules(WEBPMUX REQUIRED IMPORTED_TARGET libwebpmux libwebp)
find_package(GIF 5 REQUIRED)
add_library(orvel_animation STATIC WebpAnimation.cpp GifAnimation.cpp)
target_include_directories(orvel_animation PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(orvel_animation PUBLIC orvel_scene PRIVATE PkgConfig::WEBPMUX GIF::GIF
                      orvel_warnings)
set_target_properties(orvel_animation PROPERTIES AUTOMOC OFF)
