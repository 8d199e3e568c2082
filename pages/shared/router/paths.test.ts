// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { matchRoute, type Route } from './match-route';
import { resolvePath } from './paths';

describe('resolvePath', () => {
  it.each([
    ['collection', '/quicknote', '/collection'],
    ['quicknote', '/', '/quicknote'],
    ['themeeditor', '/collection?x=1#top', '/themeeditor'],
    ['/settings', '/collection', '/settings'],
    ['./settings', '/a/b', '/a/settings'],
    ['../', '/a/b/c', '/a/'],
    ['?q=1', '/collection', '/collection?q=1'],
    ['#top', '/settings', '/settings#top'],
    ['/collection?id=3#n5', '/', '/collection?id=3#n5'],
  ])('%s from %s is %s', (target, from, expected) => {
    expect(resolvePath(target, from)).toBe(expected);
  });

  it.each(['https://example.com/', '//example.com/collection', 'mailto:someone'])(
    'refuses %s, which is not a page of this program',
    (target) => {
      expect(() => resolvePath(target, '/')).toThrow('is not a page of this program');
    },
  );
});

describe('matchRoute', () => {
  const page = (path: string): Route => ({ path, load: () => Promise.reject(new Error(path)) });
  const routes = ['/', '/collection', '/quicknote', '/settings', '/themeeditor'].map(page);

  it.each([
    ['/', '/'],
    ['/collection', '/collection'],
    ['/collection/', '/collection'],
    ['/%71uicknote', '/quicknote'],
    ['/themeeditor', '/themeeditor'],
    ['/Collection', undefined],
    ['/collection.html', undefined],
    ['/collection/extra', undefined],
    ['/nowhere', undefined],
    ['/%E0%A4%A', undefined],
  ])('%s shows %s', (pathname, expected) => {
    expect(matchRoute(routes, pathname)?.path).toBe(expected);
  });
});
