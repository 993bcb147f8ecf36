// SDL2's browser code calls two of emscripten's JavaScript helpers from inline script, which
// the linker cannot see; emscripten's own SDL port declares them the same way.
mergeInto(LibraryManager.library, {
  bb_sdl2_deps__deps: ['$autoResumeAudioContext', '$dynCall'],
  bb_sdl2_deps: function () {},
});
