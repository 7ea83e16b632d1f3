// Serves the browser build's folder on the loopback address: each file sent brotli- or
// gzip-compressed when the browser takes it and the build wrote the compressed copy.
//   node tools/web/serve.mjs DIR [PORT]   (PORT 0 picks a free one; it is printed)
import { createServer } from 'node:http';
import { stat, readFile } from 'node:fs/promises';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.svg': 'image/svg+xml',
};

async function isFile(p) {
  try {
    return (await stat(p)).isFile();
  } catch {
    return false;
  }
}

export function startServer(dir, port = 8080, host = '127.0.0.1') {
  const root = path.resolve(dir);
  const server = createServer(async (req, res) => {
    try {
      if (req.method !== 'GET' && req.method !== 'HEAD') {
        res.writeHead(405, { Allow: 'GET, HEAD' }).end();
        return;
      }
      let name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
      if (name.endsWith('/')) name += 'index.html';
      const file = path.resolve(root, '.' + name);
      // Only files inside the folder, and never the compressed copies by their own names.
      if (!file.startsWith(root + path.sep) || /\.(gz|br)$/.test(file) || !(await isFile(file))) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
        return;
      }
      const accepts = String(req.headers['accept-encoding'] || '');
      let body = file;
      let encoding = null;
      if (/\bbr\b/.test(accepts) && (await isFile(file + '.br'))) [body, encoding] = [file + '.br', 'br'];
      else if (/\bgzip\b/.test(accepts) && (await isFile(file + '.gz'))) [body, encoding] = [file + '.gz', 'gzip'];
      const data = await readFile(body);
      const headers = {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': data.length,
        'Cache-Control': 'no-cache',
        Vary: 'Accept-Encoding',
      };
      if (encoding) headers['Content-Encoding'] = encoding;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : data);
    } catch (e) {
      res.writeHead(500, { 'Content-Type': 'text/plain' }).end('server error\n');
      console.error(e);
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1] || '').href) {
  const dir = process.argv[2];
  const port = Number(process.argv[3] ?? 8080);
  if (!dir || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error('usage: node tools/web/serve.mjs DIR [PORT]');
    process.exit(2);
  }
  if (!(await isFile(path.join(dir, 'index.html')))) {
    console.error(`serve: ${dir}/index.html is missing (make web builds it)`);
    process.exit(1);
  }
  const server = await startServer(dir, port);
  console.log(`Floorguard: http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
}
