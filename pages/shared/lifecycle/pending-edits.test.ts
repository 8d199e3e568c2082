import { describe, expect, it } from 'vitest';
import { flushPendingEdits, holdPendingEdit } from './pending-edits';

describe('pending edits', () => {
  it('flushes every held edit and no released one', async () => {
    const stored: string[] = [];
    const releaseA = holdPendingEdit(async () => void stored.push('a'));
    holdPendingEdit(async () => void stored.push('b'));
    const releaseC = holdPendingEdit(async () => void stored.push('c'));
    releaseC();
    await flushPendingEdits();
    expect(stored.sort()).toEqual(['a', 'b']);
    releaseA();
  });

  it('settles even when one store fails', async () => {
    const release = holdPendingEdit(() => Promise.reject(new Error('database is locked')));
    await expect(flushPendingEdits()).resolves.toBeUndefined();
    release();
  });
});
