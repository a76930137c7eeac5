# The text view benchmark measures its floor with FreeType directly, on the face fontconfig picks.
if(TARGET bench_text_view)
  target_link_libraries(bench_text_view PkgConfig::FREETYPE PkgConfig::FONTCONFIG)
endif()
