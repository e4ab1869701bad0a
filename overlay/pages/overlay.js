// Tavolux live overlay: keeps a page up to date from /ws, falling back to
// polling /live.json while the WebSocket cannot be used; or, with
// ?mqtt=ws://HOST:PORT (and ?prefix=, "tavolux" by default), from an MQTT
// broker's WebSocket listener, so the page never asks the operator's
// computer. Texts are only ever set as text, never as markup.
"use strict";
const Live = (() => {
  const handlers = [];
  let sequence = 0;
  let socket = null;
  let polling = false;

  function deliver(text) {
    let doc;
    try { doc = JSON.parse(text); } catch (e) { return; }
    if (typeof doc.sequence === "number") sequence = doc.sequence;
    for (const h of handlers) h(doc);
  }

  async function poll() {
    if (polling) return;
    polling = true;
    let first = true;
    while (!socket) {
      try {
        const r = await fetch(first ? "/live.json" : "/live.json?since=" + sequence, { cache: "no-store" });
        if (r.ok) deliver(await r.text());
        first = false;
      } catch (e) {
        await new Promise(done => setTimeout(done, 2000));
      }
    }
    polling = false;
  }

  function connect() {
    let ws;
    try {
      ws = new WebSocket((location.protocol === "https:" ? "wss://" : "ws://") + location.host + "/ws");
    } catch (e) {
      poll();
      return;
    }
    ws.onopen = () => { socket = ws; };
    ws.onmessage = e => deliver(e.data);
    ws.onclose = () => {
      socket = null;
      poll();
      setTimeout(connect, 5000);
    };
  }

  // A subscriber of our own: MQTT 3.1.1 over WebSocket, one subscription,
  // QoS 0 and 1. The broker keeps the state retained, so a new page draws at once.
  const params = new URLSearchParams(location.search);
  const broker = params.get("mqtt");
  const prefix = params.get("prefix") || "tavolux";

  function mqttText(s) {
    const b = new TextEncoder().encode(s);
    return [b.length >> 8, b.length & 255, ...b];
  }

  function mqttPacket(first, body) {
    const size = [];
    let n = body.length;
    do {
      let digit = n % 128;
      n = Math.floor(n / 128);
      if (n > 0) digit |= 128;
      size.push(digit);
    } while (n > 0);
    return new Uint8Array([first, ...size, ...body]);
  }

  function subscribe() {
    let ws;
    try {
      ws = new WebSocket(broker, "mqtt");
    } catch (e) {
      setTimeout(subscribe, 5000);
      return;
    }
    ws.binaryType = "arraybuffer";
    let pending = new Uint8Array(0);
    let ping = null;
    const id = "tavolux-page-" + Math.random().toString(36).slice(2, 10);
    // CONNECT: "MQTT" level 4, a clean session, keep-alive 60 s.
    ws.onopen = () => ws.send(mqttPacket(0x10, [...mqttText("MQTT"), 4, 0x02, 0, 60, ...mqttText(id)]));
    ws.onmessage = e => {
      const chunk = new Uint8Array(e.data);
      const joined = new Uint8Array(pending.length + chunk.length);
      joined.set(pending);
      joined.set(chunk, pending.length);
      pending = joined;
      for (;;) {
        let size = 0, scale = 1, at = 1, digit = 128;
        while (digit & 128) {
          if (at >= pending.length || at > 4) return;
          digit = pending[at++];
          size += (digit & 127) * scale;
          scale *= 128;
        }
        if (pending.length < at + size) return;
        const type = pending[0] >> 4, qos = (pending[0] >> 1) & 3, body = pending.subarray(at, at + size);
        pending = pending.slice(at + size);
        if (type === 2) {  // CONNACK
          if (body[1] !== 0) { ws.close(); return; }
          ws.send(mqttPacket(0x82, [0, 1, ...mqttText(prefix + "/live"), 1]));
          ping = setInterval(() => ws.send(new Uint8Array([0xc0, 0])), 30000);
        } else if (type === 3) {  // PUBLISH
          let from = 2 + ((body[0] << 8) | body[1]);
          if (qos > 0) {
            ws.send(mqttPacket(0x40, [body[from], body[from + 1]]));  // PUBACK
            from += 2;
          }
          deliver(new TextDecoder().decode(body.subarray(from)));
        }
      }
    };
    ws.onclose = () => {
      clearInterval(ping);
      setTimeout(subscribe, 5000);
    };
  }

  // The state as it is now by one request, so the page draws at once, then
  // every newer state over the WebSocket.
  async function start() {
    if (broker) {
      subscribe();
      return;
    }
    try {
      const r = await fetch("/live.json", { cache: "no-store" });
      if (r.ok) deliver(await r.text());
    } catch (e) { /* the WebSocket or the polling brings it */ }
    connect();
  }

  function on(handler) {
    handlers.push(handler);
    if (handlers.length === 1) start();
  }

  function text(id, value) {
    const el = document.getElementById(id);
    if (el) el.textContent = value == null ? "" : String(value);
  }

  function row(cells, classes) {
    const tr = document.createElement("tr");
    cells.forEach((c, i) => {
      const td = document.createElement("td");
      td.textContent = c == null ? "" : String(c);
      if (classes && classes[i]) td.className = classes[i];
      tr.appendChild(td);
    });
    return tr;
  }

  return { on, text, row };
})();
