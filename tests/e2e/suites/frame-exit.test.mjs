// How the program ends from its title bar: "Exit" with status 1, the close button with 0.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { click, clickText, launch, shutDown } from './frame-support.mjs';

const apps = [];
after(async () => {
  for (const app of apps) await shutDown(app);
});

test('File > "Exit" ends the program with status 1', async () => {
  const app = await launch();
  apps.push(app);
  await click(app, 'button.fileButton');
  // The program ends while the click is answered, so the driver may report a lost session.
  await clickText(app, '[role="menuitem"] span:first-child', 'Exit').catch(() => undefined);
  assert.equal(await app.exitStatus(), 1);
});

test("the title bar's close button ends the program with status 0", async () => {
  const app = await launch();
  apps.push(app);
  // The program ends while the click is answered, so the driver may report a lost session.
  await click(app, '#titlebar-close').catch(() => undefined);
  assert.equal(await app.exitStatus(), 0);
});
