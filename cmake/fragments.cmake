# The tests, the benchmarks and the fuzz targets are declared by fragments: each area folder
# under tests/, bench/ and fuzz/ holds the *.cmake files of its own targets (a folder's
# scripts/ holds scripts run with -P, no fragments).
#
# kst_include_fragments(<areas...>): includes every *.cmake of each area folder of the
# current source directory, the areas in the order given, each folder's files in name
# order. A macro, so that the fragments share the scope of the CMakeLists.txt that reads
# them.
macro(kst_include_fragments)
  foreach(kst_fragment_area ${ARGN})
    file(GLOB kst_fragments CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/${kst_fragment_area}/*.cmake)
    foreach(kst_fragment ${kst_fragments})
      include(${kst_fragment})
    endforeach()
  endforeach()
endmacro()
