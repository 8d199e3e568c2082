// xdotool without blocking the test process: a blocking call would also hold back the driver
// request that is meant to open the very window xdotool waits for.
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';

const run = promisify(execFile);

export async function xdotool(...args) {
  const { stdout } = await run('xdotool', args, { env: process.env, timeout: 30000 });
  return stdout.trim();
}
