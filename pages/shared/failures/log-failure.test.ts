import { afterEach, describe, expect, it, vi } from 'vitest';
import { logFailure, logFailureAndUse } from './log-failure';

afterEach(() => vi.restoreAllMocks());

describe('logFailure', () => {
  it('writes what was being done and the failure to the console, and settles', async () => {
    const console = vi.spyOn(globalThis.console, 'error').mockImplementation(() => undefined);
    const failure = new Error('disk full');
    await expect(Promise.reject(failure).catch(logFailure('storing a note'))).resolves.toBe(
      undefined,
    );
    expect(console).toHaveBeenCalledWith('Vellix: storing a note failed:', failure);
  });

  it('gives the fallback in place of the answer', async () => {
    const console = vi.spyOn(globalThis.console, 'error').mockImplementation(() => undefined);
    const themes = await Promise.reject('refused').catch(logFailureAndUse('reading themes', []));
    expect(themes).toEqual([]);
    expect(console).toHaveBeenCalledWith('Vellix: reading themes failed:', 'refused');
  });
});
