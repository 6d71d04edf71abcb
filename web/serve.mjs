// Serves a built page folder on 127.0.0.1 only: `node web/serve.mjs FOLDER [PORT]` (PORT 0: any
// free one). Prints the address once it listens. Only files inside FOLDER are served.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { resolve, join, extname, sep } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.ttf': 'font/ttf',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};

/// Starts the server; resolves to it once it listens (its address in `server.url`).
export function serve(folder, port = 0) {
  const root = resolve(folder);
  const server = createServer(async (req, res) => {
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (path.endsWith('/')) path += 'index.html';
    const file = resolve(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) {
      res.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      res.writeHead(200, {
        'Content-Type': types[extname(file)] || 'application/octet-stream',
        'Content-Length': body.length,
        'Cache-Control': 'no-cache',
      });
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => {
      server.url = `http://127.0.0.1:${server.address().port}/`;
      ok(server);
    });
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node web/serve.mjs FOLDER [PORT]');
    process.exit(2);
  }
  const wanted = Number(port || 8000);
  let server;
  try {
    server = await serve(folder, wanted);
  } catch (e) {
    // A taken or forbidden port is the one likely failure here: say it in a line, not a stack.
    if (e.code === 'EADDRINUSE') console.error(`Port ${wanted} is already in use: try another, for example ./scripts/web ${wanted + 1}`);
    else console.error(`Cannot serve on port ${wanted}: ${e.message}`);
    process.exit(1);
  }
  console.log(`Gloop is served at ${server.url}  (Ctrl-C stops it)`);
}
