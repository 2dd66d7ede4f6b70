# The catalogues of the program's texts: each po/LANG.po compiled by msgfmt into
# locale/LANG/LC_MESSAGES/tapwright.mo beside the program, where it looks first. The Windows
# build adds wxWidgets' own catalogues for its dialogs there, from the cross-built wxMSW; on
# Linux they come with Debian's wx3.2-i18n. Both go into the releases from that folder.
find_program(MSGFMT msgfmt REQUIRED)
file(GLOB po_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/po/*.po)
if(CMAKE_RUNTIME_OUTPUT_DIRECTORY)
    set(TAPWRIGHT_LOCALE_DIR ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/locale)
else()
    set(TAPWRIGHT_LOCALE_DIR ${CMAKE_BINARY_DIR}/app/locale)
endif()
set(TAPWRIGHT_LANGUAGES)
set(catalogues)
if(WIN32)
    execute_process(COMMAND ${WX_CONFIG} --prefix OUTPUT_VARIABLE wx_prefix
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endif()
foreach(po IN LISTS po_files)
    get_filename_component(language ${po} NAME_WE)
    list(APPEND TAPWRIGHT_LANGUAGES ${language})
    set(folder ${TAPWRIGHT_LOCALE_DIR}/${language}/LC_MESSAGES)
    add_custom_command(OUTPUT ${folder}/tapwright.mo
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${MSGFMT} --check --output-file=${folder}/tapwright.mo ${po}
        DEPENDS ${po}
        VERBATIM)
    list(APPEND catalogues ${folder}/tapwright.mo)
    set(wxstd ${wx_prefix}/share/locale/${language}/LC_MESSAGES/wxstd-3.2.mo)
    if(WIN32 AND EXISTS ${wxstd})
        add_custom_command(OUTPUT ${folder}/wxstd-3.2.mo
            COMMAND ${CMAKE_COMMAND} -E copy ${wxstd} ${folder}/wxstd-3.2.mo
            DEPENDS ${wxstd} ${folder}/tapwright.mo
            VERBATIM)
        list(APPEND catalogues ${folder}/wxstd-3.2.mo)
    endif()
endforeach()
add_custom_target(translations ALL DEPENDS ${catalogues})
