// Holds many connections to a server at once, for the static server's test: each asks for the
// same file and reads nothing of it, so that the server holds as much as it ever would for them.
// Usage: many_connections.mjs URL COUNT. Says "held" on stdout once every request is sent and
// closes them all at the first line on stdin.
import { connect } from 'node:net';
import { createInterface } from 'node:readline';

const [url, count] = [new URL(process.argv[2]), Number(process.argv[3])];
const request = `GET ${url.pathname} HTTP/1.1\r\nHost: ${url.host}\r\nAccept-Encoding: identity\r\n\r\n`;
const sockets = [];

function one() {
  return new Promise((done, fail) => {
    const socket = connect({ host: url.hostname, port: Number(url.port) }, () => {
      socket.write(request);
      socket.pause();
      done();
    });
    socket.once('error', fail);
    sockets.push(socket);
  });
}

// In batches, so that the listen queue is not overrun.
for (let opened = 0; opened < count; ) {
  const batch = Math.min(500, count - opened);
  await Promise.all(Array.from({ length: batch }, one));
  opened += batch;
}
console.log('held');
createInterface({ input: process.stdin }).once('line', () => {
  for (const socket of sockets) socket.destroy();
  process.exit(0);
});
