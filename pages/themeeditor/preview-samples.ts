import type { NoteEntry } from '../shared/note/note-entry';
import type { Theme } from '../shared/state/themes';

export const SAMPLE_TEXT = 'Test';

/**
 * One positioned sample per level the theme styles, 0 to `maxIndents`. Each is its level's first
 * item (label 1), and its position equals its index, so showing it never asks to store anything.
 */
export function previewSamples(theme: Pick<Theme, 'maxIndents'>): NoteEntry[] {
  const count = Math.max(0, Math.floor(theme.maxIndents)) + 1;
  return Array.from({ length: count }, (_, level) => ({
    id: level,
    content: SAMPLE_TEXT,
    created_at: '',
    updated_at: '',
    position: level,
    indents: level,
    isPositioned: true,
    label: 1,
  }));
}
