# Writes the AppStream metainfo file from its template: cmake -DTEMPLATE=… -DOUT=…
# -DAPPID=… -DVERSION=… -DDATE=… [-DHOMEPAGE=https://… -DSCREENSHOT=name.png] -P MetaInfo.cmake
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
configure_file(${TEMPLATE} ${OUT} @ONLY)
