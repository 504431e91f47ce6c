# Installation rules and the Debian package ("make package"): the two programs,
# the delivered database's sources (schema and reference data, from which
# "tuvo-cli init" and the first start build BD/TUVO.FDB), the user's guide, the
# desktop entry with its icons, the AppStream metainfo, the manual pages written
# from the programs' own help, and the package's copyright and changelog.
#
# Installed layout under the prefix (/usr in the package):
#   bin/tuvo, bin/tuvo-cli
#   share/tuvo/db/schema.sql, share/tuvo/db/ref/*.tsv   (TInstalacao, TEsquema)
#   share/tuvo/ajuda/index.html, share/tuvo/ajuda/imagens/*.png   (Ajuda / F1)
# The programs find share/tuvo beside their bin folder, so an extracted package
# runs from any folder. User data never lives here: the program folder is under
# the user's data folder, and removing the package leaves it alone.

if(NOT TARGET tuvo OR NOT TARGET tuvo-cli)
  message(STATUS "Package: the desktop program is not built, so there is no package")
  return()
endif()
if(TUVO_SANITIZE OR TUVO_FUZZ)
  # Instrumented programs are no package, and their leak checks would fail the
  # build-time runs that draw the icons and write the manual pages.
  return()
endif()

include(GNUInstallDirs)

# The application's id (desktop entry, metainfo and icon name).
set(TUVO_ID_APLICACAO "invalid.tuvo.eletronica")
# The date of the version in project(), 2026-12-14, in seconds since 1970: the
# metainfo's release, the changelog's entry and the manual pages' date.
set(TUVO_DATA_VERSAO_EPOCH 1797206400)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(tuvo_epoch_do_ambiente "$ENV{SOURCE_DATE_EPOCH}")
endif()
set(ENV{SOURCE_DATE_EPOCH} "${TUVO_DATA_VERSAO_EPOCH}")
string(TIMESTAMP TUVO_DATA_VERSAO "%Y-%m-%d" UTC)
string(TIMESTAMP TUVO_DATA_VERSAO_RFC "%a, %d %b %Y %H:%M:%S +0000" UTC)
if(DEFINED tuvo_epoch_do_ambiente)
  set(ENV{SOURCE_DATE_EPOCH} "${tuvo_epoch_do_ambiente}")
else()
  unset(ENV{SOURCE_DATE_EPOCH})
endif()
set(TUVO_MANTENEDOR "TUVO Eletrônica <maintainers@tuvo.invalid>")

set(TUVO_PACOTE_DIR "${CMAKE_BINARY_DIR}/pacote")
set(TUVO_PACOTE_SHARE "${CMAKE_INSTALL_DATADIR}/tuvo")
set(TUVO_PACOTE_DOC "${CMAKE_INSTALL_DATADIR}/doc/tuvo")

# --- The programs and their delivered files --------------------------------

install(TARGETS tuvo tuvo-cli RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT tuvo)
install(FILES "${CMAKE_SOURCE_DIR}/db/schema.sql" DESTINATION "${TUVO_PACOTE_SHARE}/db" COMPONENT tuvo)
install(DIRECTORY "${CMAKE_SOURCE_DIR}/db/ref/" DESTINATION "${TUVO_PACOTE_SHARE}/db/ref" COMPONENT tuvo
        FILES_MATCHING PATTERN "*.tsv")
install(FILES "${CMAKE_SOURCE_DIR}/docs/ajuda/index.html" DESTINATION "${TUVO_PACOTE_SHARE}/ajuda" COMPONENT tuvo)
install(DIRECTORY "${CMAKE_SOURCE_DIR}/docs/ajuda/imagens/" DESTINATION "${TUVO_PACOTE_SHARE}/ajuda/imagens"
        COMPONENT tuvo FILES_MATCHING PATTERN "*.png")

# --- Desktop entry, metainfo, icons ----------------------------------------

configure_file("${CMAKE_SOURCE_DIR}/packaging/tuvo.desktop.in"
               "${TUVO_PACOTE_DIR}/${TUVO_ID_APLICACAO}.desktop" @ONLY)
configure_file("${CMAKE_SOURCE_DIR}/packaging/tuvo.metainfo.xml.in"
               "${TUVO_PACOTE_DIR}/${TUVO_ID_APLICACAO}.metainfo.xml" @ONLY)
install(FILES "${TUVO_PACOTE_DIR}/${TUVO_ID_APLICACAO}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications" COMPONENT tuvo)
install(FILES "${TUVO_PACOTE_DIR}/${TUVO_ID_APLICACAO}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo" COMPONENT tuvo)

# The icon, drawn by the windows' own drawing code at each size of the theme.
set(TUVO_TAMANHOS_ICONE 16 22 24 32 48 64 128 256)
add_executable(tuvo-gerar-icones "${CMAKE_SOURCE_DIR}/tools/gerar_icones.cpp")
target_link_libraries(tuvo-gerar-icones PRIVATE tuvo_gui_lib)
set(TUVO_ICONES)
foreach(lado IN LISTS TUVO_TAMANHOS_ICONE)
  list(APPEND TUVO_ICONES "${TUVO_PACOTE_DIR}/icons/${lado}x${lado}/apps/${TUVO_ID_APLICACAO}.png")
endforeach()
add_custom_command(
  OUTPUT ${TUVO_ICONES}
  COMMAND tuvo-gerar-icones "${TUVO_PACOTE_DIR}/icons" "${TUVO_ID_APLICACAO}"
  DEPENDS tuvo-gerar-icones
  COMMENT "Drawing the program's icons")
install(DIRECTORY "${TUVO_PACOTE_DIR}/icons/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor" COMPONENT tuvo)

# --- Manual pages, written from each program's --help and --version ---------

# The name line and the sections the help does not give (exit statuses, files)
# come from packaging/<program>.h2m; the page's date is the version's.
find_program(TUVO_HELP2MAN help2man)
find_program(TUVO_GZIP gzip REQUIRED)
set(TUVO_MANUAIS)
if(TUVO_HELP2MAN)
  foreach(programa tuvo tuvo-cli)
    set(pagina "${TUVO_PACOTE_DIR}/man/${programa}.1")
    set(inclusao "${CMAKE_SOURCE_DIR}/packaging/${programa}.h2m")
    add_custom_command(
      OUTPUT "${pagina}.gz"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${TUVO_PACOTE_DIR}/man"
      COMMAND "${CMAKE_COMMAND}" -E env "SOURCE_DATE_EPOCH=${TUVO_DATA_VERSAO_EPOCH}"
              "${TUVO_HELP2MAN}" --locale=C.UTF-8 --no-info --no-discard-stderr --section=1
              "--include=${inclusao}" "--output=${pagina}" "$<TARGET_FILE:${programa}>"
      COMMAND "${TUVO_GZIP}" -9nf "${pagina}"
      DEPENDS ${programa} "${inclusao}"
      COMMENT "Writing the manual page of ${programa}")
    list(APPEND TUVO_MANUAIS "${pagina}.gz")
  endforeach()
  install(FILES ${TUVO_MANUAIS} DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT tuvo)
else()
  message(WARNING "help2man not found (scripts/install-deps.sh installs it): the package has no manual pages")
endif()

# --- The package's own documents ------------------------------------------

configure_file("${CMAKE_SOURCE_DIR}/packaging/changelog.in" "${TUVO_PACOTE_DIR}/changelog" @ONLY)
add_custom_command(
  OUTPUT "${TUVO_PACOTE_DIR}/changelog.gz"
  COMMAND "${TUVO_GZIP}" -9nkf "${TUVO_PACOTE_DIR}/changelog"
  DEPENDS "${TUVO_PACOTE_DIR}/changelog")
install(FILES "${CMAKE_SOURCE_DIR}/packaging/copyright" "${TUVO_PACOTE_DIR}/changelog.gz"
        DESTINATION "${TUVO_PACOTE_DOC}" COMPONENT tuvo)

add_custom_target(tuvo_pacote_arquivos ALL DEPENDS ${TUVO_ICONES} ${TUVO_MANUAIS} "${TUVO_PACOTE_DIR}/changelog.gz")

# --- The Debian package ----------------------------------------------------

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "tuvo")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "TUVO Eletrônica")
set(CPACK_PACKAGE_CONTACT "${TUVO_MANTENEDOR}")
# Only what the rules above install, whatever else a subproject might install.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};tuvo;tuvo;/")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TUVO_MANTENEDOR}")
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "rescission amounts owed to a severance fund, from payroll to bank
TUVO Eletrônica prepares the collection of the rescission amounts an employer
owes to the VELK severance fund when employment contracts end: it imports the
payroll file and checks every field, keeps employers, workers and employment
links in a local embedded database, computes the parcels of each rescission,
writes the sealed rescission file for the bank, prints the guides with bar
codes and reads the bank's return files.
.
This package holds the desktop program (tuvo), the command line (tuvo-cli) and
the delivered database's schema and reference data. Each user's program folder
is made under the user's data folder on first use.")
# Libraries from the programs' links (dpkg-shlibdeps), then what is loaded by
# name: the engine's Engine12 plugin and character sets, Qt's platform plugins
# and Brazilian Portuguese texts, the reports' font.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "firebird3.0-server-core, qt6-qpa-plugins, qt6-translations-l10n, fonts-dejavu-core")

include(CPack)

# --- The package's check ---------------------------------------------------

if(TUVO_BUILD_TESTS)
  # Builds the package into a scratch folder, checks it and runs the extracted
  # programs; started first, as the longest test.
  add_test(NAME pacote COMMAND "${CMAKE_SOURCE_DIR}/scripts/check-package.sh" "${CMAKE_BINARY_DIR}")
  set_tests_properties(pacote PROPERTIES COST 10000 TIMEOUT 900
                       ENVIRONMENT "TZ=America/Sao_Paulo;LC_ALL=C.UTF-8")
endif()
