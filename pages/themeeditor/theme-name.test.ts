import { describe, expect, it } from 'vitest';
import { themeNameError } from './theme-name';

describe('themeNameError', () => {
  it.each([
    ['an empty name', '', 'Name cannot be empty.'],
    ['one character', 'a', ''],
    ['30 characters', 'a'.repeat(30), ''],
    ['31 characters', 'a'.repeat(31), 'Name cannot exceed 30 characters.'],
    ['a built-in name (names may repeat)', 'Bulleted', ''],
    ['16 astral characters (32 code units)', '😀'.repeat(16), 'Name cannot exceed 30 characters.'],
  ])('%s gives %j', (_case, name, error) => {
    expect(themeNameError(name)).toBe(error);
  });
});
