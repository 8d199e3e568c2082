import { describe, expect, it } from 'vitest';
import { importCollectionNameError, importThemeNameError } from './import-names';

describe('import name rules', () => {
  const collections = [{ name: 'Work' }];
  const themes = [{ name: 'Bulleted' }, { name: 'Bubbly' }];

  it.each([
    ['Work', 'A collection with this name already exists.'],
    ['work', ''],
    ['', 'Collection cannot be imported without a name.'],
    ['a'.repeat(30), ''],
    ['a'.repeat(31), 'Collection name cannot exceed 30 characters.'],
  ])('collection name %j gives %j', (name, error) => {
    expect(importCollectionNameError(name, collections)).toBe(error);
  });

  it.each([
    ['Bubbly', 'A theme with this name already exists.'],
    ['bubbly', ''],
    ['', 'Theme cannot be imported without a name.'],
    ['a'.repeat(31), 'Theme name cannot exceed 30 characters.'],
  ])('theme name %j gives %j', (name, error) => {
    expect(importThemeNameError(name, themes)).toBe(error);
  });
});
