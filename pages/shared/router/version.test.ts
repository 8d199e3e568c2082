// @vitest-environment node
import { describe, expect, it, vi } from 'vitest';
import { servedVersion, VERSION_RECORD_PATH } from './version';

describe('servedVersion', () => {
  it('reads the record without caches', async () => {
    const fetchRecord = vi.fn<typeof fetch>(() =>
      Promise.resolve(new Response('{"version":"1684434819132"}')),
    );
    await expect(servedVersion(fetchRecord)).resolves.toBe('1684434819132');
    expect(fetchRecord).toHaveBeenCalledWith(VERSION_RECORD_PATH, {
      headers: { pragma: 'no-cache', 'cache-control': 'no-cache' },
    });
  });

  it.each([
    ['a failed request', () => Promise.reject(new TypeError('Load failed'))],
    ['a missing record', () => Promise.resolve(new Response('', { status: 404 }))],
    ['text that is not JSON', () => Promise.resolve(new Response('<!doctype html>'))],
    ['a record without a text version', () => Promise.resolve(new Response('{"version":1}'))],
  ])('answers null for %s', async (_name, respond) => {
    await expect(servedVersion(vi.fn<typeof fetch>(respond))).resolves.toBeNull();
  });
});
