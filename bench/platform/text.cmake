# The text benchmark runs Pango beside our text code on the same text, font and width.
if(TARGET bench_text)
  pkg_check_modules(PANGOFT2 REQUIRED IMPORTED_TARGET pangoft2)
  target_link_libraries(bench_text PkgConfig::PANGOFT2)
endif()
