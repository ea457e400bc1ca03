// The chat server's side for the chat tests: Socket.IO on 127.0.0.1, namespace "/orvanechat",
// payloads in Triple DES (CBC, PKCS #7) written as Base64 with the key and IV of the environment
// (CHAT_CIPHER_KEY, CHAT_CIPHER_IV). Prints "LISTENING <chat port> <control port>" once both
// ports are open. The control port takes JSON POSTs from the tests:
//   /state                       connections, their deciphered queries and rooms
//   /push {room, type, body, senderId, senderName} | {room, raw}   an "update_chat" to a room
//   /history {room, entries: [{type, body}]}                       the room's kept history
//   /nextAck {code, withEcho}    how the next acknowledgement answers
//   /drop                        ends every transport
//   /refuse {ms}                 refuses new connections for a while
//   /hold {on}                   keeps namespace admissions waiting while on
'use strict';
const http = require('http');
const crypto = require('crypto');
const { Server } = require('socket.io');

const key = Buffer.from(process.env.CHAT_CIPHER_KEY || '', 'utf8');
const iv = Buffer.from(process.env.CHAT_CIPHER_IV || '', 'utf8');
const algorithm = key.length === 16 ? 'des-ede-cbc' : 'des-ede3-cbc';

function encrypt(text) {
  const c = crypto.createCipheriv(algorithm, key, iv);
  return Buffer.concat([c.update(Buffer.from(text, 'utf8')), c.final()]).toString('base64');
}
function decrypt(b64) {
  const d = crypto.createDecipheriv(algorithm, key, iv);
  return Buffer.concat([d.update(Buffer.from(b64, 'base64')), d.final()]).toString('utf8');
}
function wrap(type, body) {
  return encrypt(JSON.stringify({ messageType: type, messageData: JSON.stringify(body) }));
}
const now = () => Math.floor(Date.now() / 1000);

const UpdateChat = 4, JoinChat = 2, LeaveChat = 3, WelcomeChat = 1, RequestHelp = 14, SendHelp = 15, UpdateHelp = 16;
const rooms = new Map(); // room -> kept wrappers [{messageType, messageData}]
const connections = []; // {id, room, query, connected}
const engineConnections = []; // {id, open}
let nextAck = null;
let refuseUntil = 0;
let hold = false;
const held = [];

const httpServer = http.createServer();
const io = new Server(httpServer, {
  transports: ['websocket'],
  allowRequest: (req, cb) => cb(null, Date.now() >= refuseUntil),
});
io.engine.on('connection', (conn) => {
  const entry = { id: conn.id, open: true };
  engineConnections.push(entry);
  conn.on('close', () => { entry.open = false; });
});

const nsp = io.of('/orvanechat');
nsp.use((socket, next) => {
  if (hold) held.push(next); else next();
});
nsp.on('connection', (socket) => {
  const query = {};
  for (const name of ['roomId', 'userId', 'nickname', 'currentLevel', 'highScore']) {
    try { query[name] = decrypt(String(socket.handshake.query[name] || '')); } catch (e) { query[name] = null; }
  }
  const room = query.roomId || '';
  const entry = { id: socket.id, room, query, connected: true };
  connections.push(entry);
  socket.join(room);
  if (!rooms.has(room)) rooms.set(room, []);
  const online = nsp.adapter.rooms.get(room) ? nsp.adapter.rooms.get(room).size : 1;
  socket.emit('update_chat', wrap(WelcomeChat, {
    senderId: 'server', senderName: 'server', sentTimestamp: now(), onlineUserCount: online,
    chatHistory: rooms.get(room), helpHistory: [],
  }));
  socket.to(room).emit('update_chat', wrap(JoinChat, {
    senderId: query.userId, senderName: query.nickname, sentTimestamp: now(), userId: query.userId,
    nickname: query.nickname, currentLevel: Number(query.currentLevel) || 0, highScore: Number(query.highScore) || 0,
  }));
  socket.on('disconnect', () => {
    entry.connected = false;
    socket.to(room).emit('update_chat', wrap(LeaveChat, { senderId: query.userId, senderName: query.nickname, sentTimestamp: now() }));
  });
  socket.on('update_chat', (text, ack) => {
    let wrapper, body;
    try {
      wrapper = JSON.parse(decrypt(String(text)));
      body = JSON.parse(wrapper.messageData);
    } catch (e) {
      if (typeof ack === 'function') ack('InternalServerError');
      return;
    }
    body.sentTimestamp = now();
    const echo = { messageType: wrapper.messageType, messageData: JSON.stringify(body) };
    const echoText = encrypt(JSON.stringify(echo));
    const answer = nextAck; nextAck = null;
    if (typeof ack === 'function') {
      if (answer) ack(...(answer.withEcho === false ? [answer.code] : [answer.code, echoText]));
      else ack('OK', echoText);
    }
    if (answer && answer.code !== 'OK' && answer.code !== '0') return;
    socket.to(room).emit('update_chat', echoText);
    if (wrapper.messageType === UpdateChat) rooms.get(room).push(echo);
    let help = null;
    if (wrapper.messageType === RequestHelp) {
      help = { userId: body.senderId, userName: body.senderName, remainingCount: 5, sentTimestamp: now(), helpedMembers: [] };
    } else if (wrapper.messageType === SendHelp) {
      const remaining = body.waitingHelp ? body.waitingHelp.remainingHelpCount : 0;
      help = { userId: body.userId, userName: body.nickname, remainingCount: remaining, sentTimestamp: now(), helpedMembers: [body.senderId] };
    }
    if (help) {
      const update = { messageType: UpdateHelp, messageData: JSON.stringify({ senderId: 'server', senderName: 'server', ...help }) };
      rooms.get(room).push(update);
      nsp.to(room).emit('update_chat', encrypt(JSON.stringify(update)));
    }
  });
});

function readBody(req) {
  return new Promise((resolve) => {
    let data = '';
    req.on('data', (c) => { data += c; });
    req.on('end', () => { try { resolve(data ? JSON.parse(data) : {}); } catch (e) { resolve({}); } });
  });
}

const control = http.createServer(async (req, res) => {
  const body = await readBody(req);
  let answer = { ok: true };
  switch (req.url) {
    case '/state': answer = { connections, engineConnections }; break;
    case '/push': {
      const text = body.raw !== undefined ? body.raw
        : wrap(body.type, { senderId: body.senderId || '', senderName: body.senderName || '', sentTimestamp: now(), ...(body.body || {}) });
      nsp.to(body.room || '').emit('update_chat', text);
      break;
    }
    case '/history':
      rooms.set(body.room || '', (body.entries || []).map((e) =>
        (e.raw !== undefined ? e.raw : { messageType: e.type, messageData: typeof e.body === 'string' ? e.body : JSON.stringify(e.body) })));
      break;
    case '/nextAck': nextAck = { code: body.code, withEcho: body.withEcho !== false }; break;
    case '/drop': for (const s of nsp.sockets.values()) s.conn.close(); break;
    case '/refuse': refuseUntil = Date.now() + (body.ms || 0); break;
    case '/hold':
      hold = !!body.on;
      if (!hold) while (held.length) held.shift()();
      break;
    case '/encrypt': answer = { text: encrypt(String(body.text || '')) }; break;
    case '/decrypt':
      try { answer = { text: decrypt(String(body.text || '')) }; } catch (e) { answer = { error: String(e.message) }; }
      break;
    default: answer = { ok: false };
  }
  res.writeHead(200, { 'Content-Type': 'application/json' });
  res.end(JSON.stringify(answer));
});

httpServer.listen(0, '127.0.0.1', () => {
  control.listen(0, '127.0.0.1', () => {
    process.stdout.write(`LISTENING ${httpServer.address().port} ${control.address().port}\n`);
  });
});
process.on('SIGTERM', () => process.exit(0));
