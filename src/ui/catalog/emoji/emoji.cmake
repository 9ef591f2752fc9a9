# The emoji picker, part of the QML module `Morvanta.Catalog`: the table of
# emoji generated at build time from the installed Unicode and CLDR data,
# the C++ objects over it (EmojiCatalog, the QML element EmojiModel) and the
# picker's QML files. Included by the catalog's CMakeLists.txt before the
# module is made; it adds the sources to `catalog_emoji_sources` and the
# QML files to `catalog_emoji_qml`.
#
# The data comes from Debian packages (scripts/install-deps):
#   unicode-data        emoji-test.txt: groups, order, status, skin tones
#   unicode-cldr-core   annotations/en.xml and annotationsDerived/en.xml:
#                       the English keywords
# The colour emoji font (fonts-noto-color-emoji) is needed at run time only.

set(MORVANTA_EMOJI_TEST "/usr/share/unicode/emoji/emoji-test.txt"
    CACHE FILEPATH "Unicode's emoji-test.txt (package unicode-data)")
set(MORVANTA_CLDR_ANNOTATIONS "/usr/share/unicode/cldr/common/annotations/en.xml"
    CACHE FILEPATH "CLDR English emoji annotations (package unicode-cldr-core)")
set(MORVANTA_CLDR_DERIVED_ANNOTATIONS "/usr/share/unicode/cldr/common/annotationsDerived/en.xml"
    CACHE FILEPATH "CLDR English derived emoji annotations (package unicode-cldr-core)")
foreach(file IN ITEMS ${MORVANTA_EMOJI_TEST} ${MORVANTA_CLDR_ANNOTATIONS} ${MORVANTA_CLDR_DERIVED_ANNOTATIONS})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "Emoji data ${file} is missing: run scripts/install-deps "
                        "(packages unicode-data and unicode-cldr-core)")
  endif()
endforeach()

# The generator runs on the build machine, before the module compiles.
add_executable(morvanta_make_emoji_table ${CMAKE_CURRENT_LIST_DIR}/make_emoji_table.cpp)
set_target_properties(morvanta_make_emoji_table PROPERTIES AUTOMOC OFF)

set(catalog_emoji_table ${CMAKE_CURRENT_BINARY_DIR}/emoji/EmojiTableData.cpp)
add_custom_command(
  OUTPUT ${catalog_emoji_table}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/emoji
  COMMAND morvanta_make_emoji_table ${MORVANTA_EMOJI_TEST} ${MORVANTA_CLDR_ANNOTATIONS}
          ${MORVANTA_CLDR_DERIVED_ANNOTATIONS} ${catalog_emoji_table}
  DEPENDS morvanta_make_emoji_table ${MORVANTA_EMOJI_TEST} ${MORVANTA_CLDR_ANNOTATIONS}
          ${MORVANTA_CLDR_DERIVED_ANNOTATIONS}
  COMMENT "Generating the emoji table from the Unicode and CLDR data"
  VERBATIM
)
set_source_files_properties(${catalog_emoji_table} PROPERTIES SKIP_AUTOMOC ON SKIP_AUTOUIC ON)

set(catalog_emoji_sources
  emoji/EmojiTable.h
  ${catalog_emoji_table}
  emoji/EmojiCatalog.cpp emoji/EmojiCatalog.h
  emoji/EmojiModel.cpp emoji/EmojiModel.h
)

set(catalog_emoji_qml
  qml/EmojiPicker.qml
  qml/EmojiPickerButton.qml
  qml/EmojiSearchField.qml
  qml/EmojiCategoryBar.qml
  qml/EmojiCell.qml
  qml/EmojiToneRow.qml
)
# Beside the qmldir in the resources (qrc:/Morvanta/Catalog/<file>), so the
# files find each other by name.
foreach(file IN LISTS catalog_emoji_qml)
  get_filename_component(name ${file} NAME)
  set_source_files_properties(${file} PROPERTIES QT_RESOURCE_ALIAS ${name})
endforeach()

# The module's type registration includes EmojiModel.h by its bare name.
# The call runs once the catalog's CMakeLists.txt has made the target (its
# arguments are read then, in that folder).
cmake_language(DEFER CALL target_include_directories morvanta_catalog PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/emoji)
