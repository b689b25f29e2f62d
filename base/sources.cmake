# The base code by area. Each area's sources.cmake lists its files (KST_AREA_SOURCES) and
# the areas it builds on (KST_AREA_USES). Both libraries compile every area, each through
# kst_add_base_areas; an area sees its own folder and those of the areas it uses, so a new
# dependency between areas shows in these files.
set(KST_BASE_AREAS shared port protocol chart paratable math)
set(KST_BASE_SOURCES "")
set(KST_BASE_INCLUDE_DIRS "")
foreach(area ${KST_BASE_AREAS})
  set(KST_AREA_SOURCES "")
  set(KST_AREA_USES "")
  include(${CMAKE_CURRENT_LIST_DIR}/${area}/sources.cmake)
  set(KST_BASE_${area}_SOURCES ${KST_AREA_SOURCES})
  set(KST_BASE_${area}_USES ${KST_AREA_USES})
  list(APPEND KST_BASE_SOURCES ${KST_AREA_SOURCES})
  list(APPEND KST_BASE_INCLUDE_DIRS ${CMAKE_CURRENT_LIST_DIR}/${area})
endforeach()
set(KST_BASE_DIR ${CMAKE_CURRENT_LIST_DIR})

# kst_add_base_areas(<prefix> <definition>): one object library <prefix>_<area> per area,
# compiled with <definition> (the export rule of the library that takes the objects).
function(kst_add_base_areas prefix definition)
  foreach(area ${KST_BASE_AREAS})
    add_library(${prefix}_${area} OBJECT ${KST_BASE_${area}_SOURCES})
    target_compile_definitions(${prefix}_${area} PRIVATE ${definition})
    target_include_directories(${prefix}_${area} PUBLIC ${KST_BASE_DIR}/${area})
    target_link_libraries(${prefix}_${area} PUBLIC ${KST_QT_LIBS})
    foreach(used ${KST_BASE_${area}_USES})
      target_link_libraries(${prefix}_${area} PUBLIC ${prefix}_${used})
    endforeach()
  endforeach()
endfunction()
