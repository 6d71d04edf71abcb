// Measures the served page as the web measures pages: Lighthouse with its mobile defaults (a
// mid-range phone, a slow 4G line simulated) on Debian's Chromium, and Chromium's own check of
// whether the page can be installed. Prints one JSON object: the scores (0-100) of performance,
// accessibility and best practices, the page's first and largest contentful paint and total
// blocking time in milliseconds, and the installability errors.
// usage: node tests/web/lighthouse.mjs [FOLDER]   (default: build-web/)
import lighthouse from 'lighthouse';
import * as chromeLauncher from 'chrome-launcher';
import { chromium } from 'playwright-core';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve } from '../../web/serve.mjs';
import { webBuild } from './page.mjs';

const chromePath = process.env.CHROMIUM || '/usr/bin/chromium';
const server = await serve(process.argv[2] || webBuild, 0);
const out = {};
try {
  // Playwright passes --no-sandbox itself as root; chrome-launcher does not.
  const flags = ['--headless=new', '--disable-gpu', '--no-first-run', ...(process.getuid() === 0 ? ['--no-sandbox'] : [])];
  const chrome = await chromeLauncher.launch({ chromePath, chromeFlags: flags });
  try {
    const result = await lighthouse(server.url, {
      port: chrome.port,
      output: 'json',
      logLevel: 'error',
      onlyCategories: ['performance', 'accessibility', 'best-practices'],
    });
    const { categories, audits } = result.lhr;
    for (const [k, c] of Object.entries(categories)) out[k] = Math.round(c.score * 100);
    for (const k of ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time'])
      out[k] = Math.round(audits[k].numericValue);
    // What kept a score below full marks, for the reader of the figures.
    out.failing = Object.values(audits)
      .filter((a) => a.score !== null && a.score < 0.9 && a.scoreDisplayMode !== 'informative' && a.scoreDisplayMode !== 'manual')
      .map((a) => a.id);
  } finally {
    await chrome.kill();
  }
  // Chromium installs nothing from a private window, so its check runs with a profile.
  const profile = mkdtempSync(join(tmpdir(), 'gloop-lighthouse-'));
  try {
    const context = await chromium.launchPersistentContext(profile, { executablePath: chromePath, args: ['--headless', '--disable-gpu'] });
    const page = await context.newPage();
    await page.goto(server.url);
    const cdp = await context.newCDPSession(page);
    out.installabilityErrors = (await cdp.send('Page.getInstallabilityErrors')).installabilityErrors.map((e) => e.errorId);
    await context.close();
  } finally {
    rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
  }
} finally {
  await new Promise((ok) => server.close(ok));
}
console.log(JSON.stringify(out));
