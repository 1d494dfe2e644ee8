# Installing and the Debian package.
#
# The programs live together in lib/lexmora (they find their tools and their "beside the program"
# files there) with links in bin; an installed folder is read-only, so the programs keep what they
# write in the user's data and settings folders instead. The desktop entries, icons, the two
# file types and lexmora-cli's manual page go where the desktop looks for them.
include(GNUInstallDirs)

set(LEXMORA_PROGRAMS lexmora brevlet lexmora-cli)
foreach(program IN LISTS LEXMORA_PROGRAMS)
    install(CODE "
        file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
        file(CREATE_LINK ../lib/lexmora/${program}
             \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\" SYMBOLIC)")
endforeach()

# Tells the programs that their folder belongs to the package manager (see Corvex::DataPathFor).
install(FILES resources/desktop/installed-files-are-read-only DESTINATION lib/lexmora)
install(FILES resources/desktop/lexmora.desktop resources/desktop/brevlet.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/desktop/lexmora-studio.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES resources/icons/lexmora.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)
install(FILES resources/icons/brevlet.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)

# The manual page, made from lexmora-cli's own --help texts.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(LEXMORA_MAN_PAGE ${CMAKE_BINARY_DIR}/man/lexmora-cli.1.gz)
add_custom_command(
    OUTPUT ${LEXMORA_MAN_PAGE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/make-man $<TARGET_FILE:lexmora-cli> ${CMAKE_BINARY_DIR}/man/lexmora-cli.1
            ${LEXMORA_VERSION}
    COMMAND ${GZIP_PROGRAM} -9nf ${CMAKE_BINARY_DIR}/man/lexmora-cli.1
    DEPENDS lexmora-cli ${PROJECT_SOURCE_DIR}/scripts/make-man
    COMMENT "Writing lexmora-cli's manual page"
    VERBATIM)
add_custom_target(man-page ALL DEPENDS ${LEXMORA_MAN_PAGE})
install(FILES ${LEXMORA_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# cpack -G DEB: lexmora-studio_<version>_<arch>.deb, installed under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lexmora-studio)
set(CPACK_PACKAGE_VERSION ${LEXMORA_VERSION})
set(CPACK_PACKAGE_VENDOR "Quorvi")
set(CPACK_PACKAGE_CONTACT "Lexmora Studio developers <lexmora@quorvi.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Make and install books for the talking pen")
set(CPACK_PACKAGE_DESCRIPTION
    "Lexmora Studio records, imports, normalises and converts the numbered sounds of a book for\n"
    "the talking pen, builds the book's package and installs it on the pen. Brevlet installs a\n"
    "downloaded coordinate book on the pen with its page-to-paper table. lexmora-cli does the\n"
    "same from the command line.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quorvi.invalid/lexmora")
# What the programs load and start at run time (Debian 12 package names).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), \
libqt6dbus6 (>= 6.4), libqt6multimedia6 (>= 6.4), qt6-qpa-plugins, libpulse0, libarchive13, \
libmpg123-0, libebur128-1, lame, mp3gain, ffmpeg, espeak-ng, \
fonts-liberation, fonts-noto-cjk, qt6-translations-l10n, gstreamer1.0-plugins-good, \
shared-mime-info, desktop-file-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "udisks2, pulseaudio | pipewire-pulse")
include(CPack)
