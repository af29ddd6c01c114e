# Puts what the program loads beside its executable: the pictures, the help page and the font.
# Run as a script with SOURCE_DIR (the project) and DEST (the executable's folder).
file(GLOB pictures "${SOURCE_DIR}/Images/*.png")
file(COPY ${pictures} DESTINATION "${DEST}/Images")
file(COPY "${SOURCE_DIR}/help/help.html" DESTINATION "${DEST}")
# The font comes from the system's font package; without it the program runs and says so.
set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
if(EXISTS "${font}")
  file(COPY "${font}" DESTINATION "${DEST}/fonts")
endif()
