// What the page decides for the game's C side (linked with --js-library): the canvas's pixels per CSS pixel. A
// phone at ratio 3 would draw 9 times the pixels of ratio 1 for a picture the eye barely tells from ratio 2, so
// the page caps it (Module.canvasPixelRatio in index.html); SDL sizes the canvas from this.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    if (Module.canvasPixelRatio) return Module.canvasPixelRatio();
    return (typeof devicePixelRatio === 'number' && devicePixelRatio) || 1.0;
  },
});
