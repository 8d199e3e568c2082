// The colours a screenshot shows, read back for tests that check what the user sees.
import { readFileSync } from 'node:fs';
import { PNG } from 'pngjs';

/** A decoded screenshot: its size and the colour at a point, as [r, g, b]. */
export function readPixels(path) {
  const png = PNG.sync.read(readFileSync(path));
  return {
    width: png.width,
    height: png.height,
    at(x, y) {
      const offset = (png.width * Math.round(y) + Math.round(x)) * 4;
      return [png.data[offset], png.data[offset + 1], png.data[offset + 2]];
    },
  };
}

/** Parses a CSS colour as WebKit computes it ("rgb(1, 2, 3)" or "rgba(…)") into [r, g, b]. */
export function cssRgb(text) {
  const [r, g, b] = text.match(/[\d.]+/g).map(Number);
  return [r, g, b];
}

/** The largest difference of one channel between two colours. */
export function colourDistance(a, b) {
  return Math.max(...a.map((value, i) => Math.abs(value - b[i])));
}
