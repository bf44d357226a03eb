# Builds the game's data/ folder in the build tree from the data tools and assets/.
#
# The game mounts three archives and looks paths up in them after expanding its aliases
# ("screen" = "screen/high", "locale" = "locale/" + language, "music" = "music"), so every
# member is named by the whole path below data/, in lower case:
#   levels.data  levels/tutorial/level00.txt ..., levels/8x8/level00.txt ...
#                ("levels/8x8/level00.txt" is looked up as it stands)
#   locale.data  locale/languages.json, locale/<code>/default.json
#                ("locale:default.json" becomes locale/en/default.json for English)
#   screen.data  screen/high/fonts_universal_bin/small.fnt, normal.fnt, large.fnt and the
#                page images beside them ("screen:fonts_universal_bin/small" + ".fnt");
#                screen/high/gui/... and screen/high/anims/..., the pictures and clips of
#                the screens and of the eight skins ("skin:cell.png" is
#                screen/high/gui/skin_<name>/cell.png), drawn by artgen
# Plain files, because sounds and music never come from archives, the window captions are
# read before any archive is mounted, and the settings are opened directly:
#   music/*.wav, music/ogg/*.ogg, gfx_<code>.json, gfx.settings
#
# Notes kept beside the sources (*.md) are not data and are never packed.
#
# Every step reruns only when its inputs change. The folder globs use CONFIGURE_DEPENDS and
# write their file lists into manifests, so an added or a removed source file also counts.

# Cached, so the test folders see them too.
set(GF_DATA_DIR ${CMAKE_BINARY_DIR}/data CACHE INTERNAL "the built data folder")
set(GF_DATA_WORK ${CMAKE_BINARY_DIR}/data_work CACHE INTERNAL "intermediate data files")
set(GF_SCREEN_TREE ${GF_DATA_WORK}/screen CACHE INTERNAL "unpacked contents of screen.data")
set(gf_assets ${PROJECT_SOURCE_DIR}/assets)
file(MAKE_DIRECTORY ${GF_DATA_DIR} ${GF_DATA_WORK})
set(gf_data_outputs)

# gf_data_pack(name SOURCE dir [PREFIX folder] [EXCLUDE patterns...] DEPENDS files...):
# packs a folder into data/<name>. Each archive is also listed in archives.tsv (name,
# source folder, prefix, exclude patterns, tab-separated), from which the tests check the
# archives against their sources.
set(gf_archive_table "")
macro(gf_data_pack name)
    cmake_parse_arguments(gf_pack "" "SOURCE;PREFIX" "EXCLUDE;DEPENDS" ${ARGN})
    set(gf_pack_args)
    if(gf_pack_PREFIX)
        list(APPEND gf_pack_args --prefix ${gf_pack_PREFIX})
    endif()
    foreach(pattern ${gf_pack_EXCLUDE})
        list(APPEND gf_pack_args --exclude ${pattern})
    endforeach()
    add_custom_command(OUTPUT ${GF_DATA_DIR}/${name}
        COMMAND zippack ${GF_DATA_DIR}/${name} ${gf_pack_SOURCE} ${gf_pack_args}
        DEPENDS zippack ${gf_pack_DEPENDS}
        COMMENT "Packing ${name}"
        VERBATIM)
    list(APPEND gf_data_outputs ${GF_DATA_DIR}/${name})
    string(REPLACE ";" "\t" gf_pack_tabbed "${gf_pack_EXCLUDE}")
    string(APPEND gf_archive_table
        "${name}\t${gf_pack_SOURCE}\t${gf_pack_PREFIX}\t${gf_pack_tabbed}\n")
endmacro()

# gf_data_manifest(var name files...): a file listing the given files, rewritten only when
# the list changes; it stands in for the folder itself in DEPENDS.
function(gf_data_manifest var name)
    string(REPLACE ";" "\n" text "${ARGN}")
    file(WRITE ${GF_DATA_WORK}/${name}.list.new "${text}\n")
    file(COPY_FILE ${GF_DATA_WORK}/${name}.list.new ${GF_DATA_WORK}/${name}.list
        ONLY_IF_DIFFERENT)
    set(${var} ${GF_DATA_WORK}/${name}.list PARENT_SCOPE)
endfunction()

# Sounds and music.
if(TARGET soundgen)
    set(gf_music
        ${GF_DATA_DIR}/music/1click.wav
        ${GF_DATA_DIR}/music/1connect1.wav
        ${GF_DATA_DIR}/music/1connect2.wav
        ${GF_DATA_DIR}/music/1connect3.wav
        ${GF_DATA_DIR}/music/pop1.wav
        ${GF_DATA_DIR}/music/swoof1.wav
        ${GF_DATA_DIR}/music/swoof2.wav
        ${GF_DATA_DIR}/music/ogg/floating_cities.ogg
        ${GF_DATA_DIR}/music/ogg/space.ogg
        ${GF_DATA_DIR}/music/ogg/forest1.ogg
        ${GF_DATA_DIR}/music/ogg/halloween.ogg)
    add_custom_command(OUTPUT ${gf_music}
        COMMAND soundgen --out ${GF_DATA_DIR}/music
        DEPENDS soundgen
        COMMENT "Synthesising sounds and music"
        VERBATIM)
    list(APPEND gf_data_outputs ${gf_music})
endif()

if(TARGET zippack)
    # levels.data from assets/levels/.
    file(GLOB_RECURSE gf_level_files CONFIGURE_DEPENDS ${gf_assets}/levels/*)
    if(gf_level_files)
        gf_data_manifest(gf_level_list levels ${gf_level_files})
        gf_data_pack(levels.data SOURCE ${gf_assets}/levels PREFIX levels EXCLUDE *.md
            DEPENDS ${gf_level_files} ${gf_level_list})
    endif()

    # locale.data from assets/locale/, without the window captions, which stay plain files.
    file(GLOB_RECURSE gf_locale_files CONFIGURE_DEPENDS ${gf_assets}/locale/*)
    if(gf_locale_files)
        gf_data_manifest(gf_locale_list locale ${gf_locale_files})
        gf_data_pack(locale.data SOURCE ${gf_assets}/locale PREFIX locale
            EXCLUDE gfx_*.json *.md
            DEPENDS ${gf_locale_files} ${gf_locale_list})
    endif()

    # screen.data from the screen tree; each producer fills its own folder of it.
    set(gf_screen_stamps)
    if(TARGET fontgen AND gf_locale_files)
        # The glyphs come from the texts, so every text file is an input of the fonts.
        set(gf_fonts_dir ${GF_SCREEN_TREE}/screen/high/fonts_universal_bin)
        add_custom_command(OUTPUT ${GF_DATA_WORK}/fonts.stamp
            COMMAND ${CMAKE_COMMAND} -E rm -rf ${gf_fonts_dir}
            COMMAND fontgen --texts ${gf_assets}/locale --out ${gf_fonts_dir}
            COMMAND ${CMAKE_COMMAND} -E touch ${GF_DATA_WORK}/fonts.stamp
            DEPENDS fontgen ${gf_locale_files} ${gf_locale_list}
            COMMENT "Rendering the fonts"
            VERBATIM)
        list(APPEND gf_screen_stamps ${GF_DATA_WORK}/fonts.stamp)
    endif()
    if(TARGET artgen)
        # The drawings depend on nothing but the tool's own code.
        set(gf_art_dir ${GF_SCREEN_TREE}/screen/high)
        add_custom_command(OUTPUT ${GF_DATA_WORK}/art.stamp
            COMMAND ${CMAKE_COMMAND} -E rm -rf ${gf_art_dir}/gui ${gf_art_dir}/anims
            COMMAND artgen --out ${gf_art_dir}
            COMMAND ${CMAKE_COMMAND} -E touch ${GF_DATA_WORK}/art.stamp
            DEPENDS artgen
            COMMENT "Drawing the pictures and clips"
            VERBATIM)
        list(APPEND gf_screen_stamps ${GF_DATA_WORK}/art.stamp)
    endif()
    if(gf_screen_stamps)
        gf_data_pack(screen.data SOURCE ${GF_SCREEN_TREE} DEPENDS ${gf_screen_stamps})
    endif()
endif()

# Window captions, copied as they are.
file(GLOB gf_caption_files CONFIGURE_DEPENDS ${gf_assets}/locale/gfx_*.json)
foreach(src ${gf_caption_files})
    get_filename_component(name ${src} NAME)
    add_custom_command(OUTPUT ${GF_DATA_DIR}/${name}
        COMMAND ${CMAKE_COMMAND} -E copy ${src} ${GF_DATA_DIR}/${name}
        DEPENDS ${src}
        VERBATIM)
    list(APPEND gf_data_outputs ${GF_DATA_DIR}/${name})
endforeach()

# gfx.settings: only the application name, which picks the preference folder. Each line is
# "key = value" ended by a carriage return alone.
file(WRITE ${GF_DATA_WORK}/gfx.settings.new "appName = Dotweave\r")
file(COPY_FILE ${GF_DATA_WORK}/gfx.settings.new ${GF_DATA_WORK}/gfx.settings ONLY_IF_DIFFERENT)
add_custom_command(OUTPUT ${GF_DATA_DIR}/gfx.settings
    COMMAND ${CMAKE_COMMAND} -E copy ${GF_DATA_WORK}/gfx.settings ${GF_DATA_DIR}/gfx.settings
    DEPENDS ${GF_DATA_WORK}/gfx.settings
    VERBATIM)
list(APPEND gf_data_outputs ${GF_DATA_DIR}/gfx.settings)

file(WRITE ${GF_DATA_WORK}/archives.tsv.new "${gf_archive_table}")
file(COPY_FILE ${GF_DATA_WORK}/archives.tsv.new ${GF_DATA_WORK}/archives.tsv ONLY_IF_DIFFERENT)

add_custom_target(data ALL DEPENDS ${gf_data_outputs})
