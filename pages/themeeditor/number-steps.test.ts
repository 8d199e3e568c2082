import { describe, expect, it } from 'vitest';
import { stepDown, stepUp } from './number-steps';

describe('number field steps', () => {
  it.each([
    [undefined, 1],
    [1, 2],
    [71, 72],
    [72, 72],
  ])('plus on %j gives %j', (value, next) => {
    expect(stepUp(value)).toBe(next);
  });

  it.each([
    [undefined, undefined],
    [1, undefined],
    [2, 1],
    [72, 71],
  ])('minus on %j gives %j', (value, next) => {
    expect(stepDown(value)).toBe(next);
  });
});
