import { describe, expect, it } from 'vitest';
import { previewSamples } from './preview-samples';

describe('previewSamples', () => {
  it('gives one "Test" sample per level, each at the position of its index', () => {
    const samples = previewSamples({ maxIndents: 2 });
    expect(samples.map((s) => [s.id, s.content, s.position, s.indents, s.label])).toEqual([
      [0, 'Test', 0, 0, 1],
      [1, 'Test', 1, 1, 1],
      [2, 'Test', 2, 2, 1],
    ]);
    expect(samples.every((s) => s.isPositioned === true)).toBe(true);
  });

  it.each([
    [0, 1],
    [6, 7],
    [16, 17],
  ])('maxIndents %i gives %i samples', (maxIndents, count) => {
    expect(previewSamples({ maxIndents })).toHaveLength(count);
  });
});
