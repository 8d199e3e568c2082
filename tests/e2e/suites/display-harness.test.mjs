// The test display itself: a window manager that ends or hangs at its start is started again,
// and one that never comes up is reported with what it printed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { chmodSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const display = new URL('../harness/display.mjs', import.meta.url).href;
const realOpenbox = execFileSync('sh', ['-c', 'command -v openbox'], {
  encoding: 'utf8',
}).trim();

/**
 * Runs ensureDisplay in a process of its own (no DISPLAY), with `openbox` on the PATH replaced by
 * `script`, which gets the try's number in $TRY. Returns what the process printed.
 */
function ensureDisplayWith(script) {
  const folder = mkdtempSync(join(tmpdir(), 'vellix-e2e-fake-wm-'));
  try {
    const counter = join(folder, 'tries');
    writeFileSync(counter, '0');
    writeFileSync(
      join(folder, 'openbox'),
      `#!/bin/sh\nTRY=$(( $(cat ${counter}) + 1 ))\necho $TRY > ${counter}\n${script}\n`,
    );
    chmodSync(join(folder, 'openbox'), 0o755);
    const env = { ...process.env, PATH: `${folder}:${process.env.PATH}` };
    delete env.DISPLAY;
    const run = spawnSync(
      process.execPath,
      [
        '--input-type=module',
        '-e',
        `import { ensureDisplay } from '${display}';
         import { execFileSync } from 'node:child_process';
         try {
           await ensureDisplay();
           console.log('wm: ' + execFileSync('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'], { encoding: 'utf8' }).trim());
         } catch (error) { console.log('error: ' + error.message); }`,
      ],
      { env, encoding: 'utf8', timeout: 120000 },
    );
    return run.stdout.trim();
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

test('a window manager that ends at its first start is started again', () => {
  const out = ensureDisplayWith(
    `if [ $TRY = 1 ]; then echo "cannot start" >&2; exit 1; fi\nexec ${realOpenbox} "$@"`,
  );
  assert.match(out, /^wm: _NET_SUPPORTING_WM_CHECK\(WINDOW\): window id/);
});

test('a window manager that never comes up is reported with what it printed', () => {
  const out = ensureDisplayWith('echo "no luck on try $TRY" >&2; exit 3');
  assert.equal(
    out,
    'error: the window manager did not start (try 1: exit code 3: no luck on try 1; ' +
      'try 2: exit code 3: no luck on try 2; try 3: exit code 3: no luck on try 3)',
  );
});
