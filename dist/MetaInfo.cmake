# Writes the AppStream metainfo file from its template: cmake -DTEMPLATE=… -DOUT=… -DAPPID=…
# -DCHANGELOG=… -DDEVELOPER=… [-DHOMEPAGE=https://… -DSCREENSHOT=name.png] -P MetaInfo.cmake
# The releases, with their notes and dates, are read from the Debian changelog, newest first.
# AppStream takes pictures only from the web: the screenshot is listed when the project's
# homepage, where the picture is published, is known.
set(WEB "")
if(HOMEPAGE)
  string(APPEND WEB "  <url type=\"homepage\">${HOMEPAGE}</url>\n")
  if(SCREENSHOT)
    string(APPEND WEB "  <screenshots>\n"
           "    <screenshot type=\"default\">\n"
           "      <caption>The demo scene as the editor shows it at start</caption>\n"
           "      <image type=\"source\" width=\"1024\" height=\"768\">"
           "${HOMEPAGE}/${SCREENSHOT}</image>\n"
           "    </screenshot>\n"
           "  </screenshots>\n")
  endif()
endif()

# The changelog's lines; its semicolons are kept aside, as CMake lists are split at them.
file(READ "${CHANGELOG}" text)
string(REPLACE ";" "@SEMICOLON@" text "${text}")
string(REPLACE "\n" ";" lines "${text}")

function(escape out value)
  string(REPLACE "&" "&amp;" value "${value}")
  string(REPLACE "<" "&lt;" value "${value}")
  string(REPLACE ">" "&gt;" value "${value}")
  string(REPLACE "@SEMICOLON@" ";" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(RELEASES "")
set(version "")
set(items "")
set(item "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[a-z0-9][a-z0-9.+-]* \\(([^)]+)\\)")
    set(version "${CMAKE_MATCH_1}")
    set(items "")
    set(item "")
  elseif(line MATCHES "^  \\* (.*)$")
    if(item)
      escape(li "${item}")
      string(APPEND items "          <li>${li}</li>\n")
    endif()
    set(item "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^    +(.*)$" AND item)
    string(APPEND item " ${CMAKE_MATCH_1}")
  elseif(line MATCHES "^ -- .*  [A-Z][a-z][a-z], +([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9])")
    set(day "${CMAKE_MATCH_1}")
    set(year "${CMAKE_MATCH_3}")
    list(FIND months "${CMAKE_MATCH_2}" month)
    if(NOT version OR month LESS 0)
      message(FATAL_ERROR "${CHANGELOG}: a sign-off line without its entry: ${line}")
    endif()
    math(EXPR month "${month} + 1")
    if(month LESS 10)
      set(month "0${month}")
    endif()
    if(day LESS 10)
      set(day "0${day}")
    endif()
    if(item)
      escape(li "${item}")
      string(APPEND items "          <li>${li}</li>\n")
    endif()
    string(APPEND RELEASES "    <release version=\"${version}\" date=\"${year}-${month}-${day}\">\n"
           "      <description>\n        <ul>\n${items}        </ul>\n      </description>\n"
           "    </release>\n")
    set(version "")
    set(item "")
  endif()
endforeach()
if(NOT RELEASES)
  message(FATAL_ERROR "${CHANGELOG} has no release")
endif()
escape(DEVELOPER "${DEVELOPER}")
configure_file(${TEMPLATE} ${OUT} @ONLY)
