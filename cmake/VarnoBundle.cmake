# The outside parties' files of the branded resource bundle (":/varno/..."), which cannot live
# in this repository: the authentication agent jar and the skin mod jar with their licences,
# and the Inter font with its licence. They are compiled into one resource file of the
# launcher library.
#
# TH_BRANDED_JARS_DIR names a folder holding the published files:
#   authlib-injector-1.2.8.jar, authlib-injector-LICENSE.txt,
#   SkinPort-1.7.10-v10d.jar, SkinPort-LICENSE.txt
# Left empty, the build makes stand-in jars of its own (javaparts/VarnoAuthAgentStandIn and
# javaparts/VarnoSkinModStandIn) that let the bundle, the branding and the launch run; they do
# nothing in the game.
set(TH_BRANDED_JARS_DIR "" CACHE PATH "Folder with the published authentication agent and skin mod jars")

# The default texture pack's pinned download, from its publisher. Without these values the
# pack is not fetched and the player is told so at launch.
set(TH_VARNO_TEXTURE_PACK_URL "" CACHE STRING "Pinned https address of the default texture pack's archive")
set(TH_VARNO_TEXTURE_PACK_SHA256 "" CACHE STRING "SHA-256 of that archive, 64 lower-case hexadecimal digits")

set(bundleDir "${CMAKE_BINARY_DIR}/generated/varno")
file(MAKE_DIRECTORY "${bundleDir}")
set(bundleDepends)
if(TH_BRANDED_JARS_DIR)
    foreach(file authlib-injector-1.2.8.jar authlib-injector-LICENSE.txt SkinPort-1.7.10-v10d.jar SkinPort-LICENSE.txt)
        if(NOT EXISTS "${TH_BRANDED_JARS_DIR}/${file}")
            message(FATAL_ERROR "TH_BRANDED_JARS_DIR does not hold ${file}")
        endif()
    endforeach()
    set(agentJar "${TH_BRANDED_JARS_DIR}/authlib-injector-1.2.8.jar")
    set(agentLicence "${TH_BRANDED_JARS_DIR}/authlib-injector-LICENSE.txt")
    set(skinJar "${TH_BRANDED_JARS_DIR}/SkinPort-1.7.10-v10d.jar")
    set(skinLicence "${TH_BRANDED_JARS_DIR}/SkinPort-LICENSE.txt")
    message(STATUS "Branded bundle: outside jars from ${TH_BRANDED_JARS_DIR}")
else()
    th_add_jar(VarnoAuthAgentStandIn MANIFEST VarnoAuthAgentStandIn/MANIFEST.MF)
    th_add_jar(VarnoSkinModStandIn MANIFEST VarnoSkinModStandIn/MANIFEST.MF)
    add_dependencies(jars VarnoAuthAgentStandIn VarnoSkinModStandIn)
    set(agentJar "${TH_JARS_DIR}/VarnoAuthAgentStandIn.jar")
    set(agentLicence "${CMAKE_SOURCE_DIR}/resources/varno/standin/authlib-injector-LICENSE.txt")
    set(skinJar "${TH_JARS_DIR}/VarnoSkinModStandIn.jar")
    set(skinLicence "${CMAKE_SOURCE_DIR}/resources/varno/standin/SkinPort-LICENSE.txt")
    list(APPEND bundleDepends VarnoAuthAgentStandIn VarnoSkinModStandIn)
    message(STATUS "Branded bundle: stand-in jars (set TH_BRANDED_JARS_DIR for the published ones)")
endif()

# The font comes from Debian's fonts-inter.
find_file(TH_INTER_MEDIUM_FONT NAMES Inter-Medium.ttf Inter-Medium.otf
    PATHS /usr/share/fonts PATH_SUFFIXES truetype/inter opentype/inter NO_DEFAULT_PATH)
if(NOT TH_INTER_MEDIUM_FONT)
    message(FATAL_ERROR "Inter Medium not found under /usr/share/fonts (package fonts-inter)")
endif()
execute_process(COMMAND sh "${CMAKE_SOURCE_DIR}/resources/varno/tools/ofl-text.sh"
    OUTPUT_FILE "${bundleDir}/OFL.txt" RESULT_VARIABLE oflResult)
if(NOT oflResult EQUAL 0)
    message(FATAL_ERROR "The Inter font licence could not be read from fonts-inter's copyright file")
endif()

configure_file("${CMAKE_SOURCE_DIR}/cmake/VarnoBundleValues.h.in" "${TH_GENERATED_DIR}/VarnoBundleValues.h" @ONLY)

set(qrc "${bundleDir}/varno-outside.qrc")
file(WRITE "${qrc}.in" "<RCC>
  <qresource prefix=\"/varno\">
    <file alias=\"authlib-injector/authlib-injector-1.2.8.jar\">${agentJar}</file>
    <file alias=\"authlib-injector/LICENSE.txt\">${agentLicence}</file>
    <file alias=\"skinport/SkinPort-1.7.10-v10d.jar\">${skinJar}</file>
    <file alias=\"skinport/SkinPort-LICENSE.txt\">${skinLicence}</file>
    <file alias=\"font/Inter-Medium.ttf\">${TH_INTER_MEDIUM_FONT}</file>
    <file alias=\"font/OFL.txt\">${bundleDir}/OFL.txt</file>
  </qresource>
</RCC>
")
configure_file("${qrc}.in" "${qrc}" COPYONLY)
set(qrcSource "${bundleDir}/qrc_varno_outside.cpp")
add_custom_command(OUTPUT "${qrcSource}"
    COMMAND Qt6::rcc --name varno_outside --output "${qrcSource}" "${qrc}"
    DEPENDS "${qrc}" "${agentJar}" "${agentLicence}" "${skinJar}" "${skinLicence}"
            "${TH_INTER_MEDIUM_FONT}" "${bundleDir}/OFL.txt" ${bundleDepends}
    COMMENT "Branded bundle: outside files"
    VERBATIM)
add_custom_target(varno_outside_bundle DEPENDS "${qrcSource}")
set_source_files_properties("${qrcSource}" DIRECTORY "${CMAKE_SOURCE_DIR}"
    PROPERTIES GENERATED TRUE SKIP_AUTOGEN TRUE SKIP_PRECOMPILE_HEADERS TRUE)
target_sources(launcher PRIVATE "${qrcSource}")
add_dependencies(launcher varno_outside_bundle)
