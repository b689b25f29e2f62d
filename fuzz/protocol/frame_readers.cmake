# One target per RV-family frame reader, from the same source.
foreach(kind rv protocol1 protocol2)
  kst_add_fuzzer(fuzz_${kind}_reader
    LIBS baseClass_Kestro_64_release
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_frame_reader.cpp ${CMAKE_SOURCE_DIR}/fuzz/support/FuzzInput.h)
endforeach()
target_compile_definitions(fuzz_rv_reader PRIVATE KST_FUZZ_CODEC=0)
target_compile_definitions(fuzz_protocol1_reader PRIVATE KST_FUZZ_CODEC=1)
target_compile_definitions(fuzz_protocol2_reader PRIVATE KST_FUZZ_CODEC=2)
