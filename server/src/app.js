// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

'use strict';

// The web process: attempts, their records, the boards. It keeps nothing between requests
// (all is in PostgreSQL), so any number of them can stand behind a proxy.

const crypto = require('node:crypto');

const cors = require('@fastify/cors');
const rateLimit = require('@fastify/rate-limit');
const Fastify = require('fastify');

const {inTransaction, migrate, openPools} = require('./db');
const {NAME_RULE, displayName} = require('./names');
const {openQueue, queueCheck} = require('./queue');
const {postgresStore} = require('./rate_limit_store');
const {DamagedRecord, digestOf, openRecordReader} = require('./record_text');
const {GAME_LENGTH_MS} = require('./rules');
const {DAY_MS, dailySeed, dayOf, dayStartMs, freshSeed} = require('./seeds');
const {signAttempt, tokenFits} = require('./tokens');

const TOP = 50;
// A record's text is at most 64 Ki characters; the rest of a request is small.
const BODY_LIMIT_BYTES = 80 * 1024;

class Refusal extends Error {
  constructor(statusCode, message) {
    super(message);
    this.statusCode = statusCode;
  }
}

const UUID = {type: 'string', format: 'uuid'};
const DAY = {type: 'string', pattern: '^[0-9]{4}-[0-9]{2}-[0-9]{2}$'};
const BOARD = {type: 'string', enum: ['daily', 'open']};
const FAILURE = {type: 'object', properties: {error: {type: 'string'}}};

const SCHEMAS = {
  health: {
    response: {200: {type: 'object', properties: {ok: {type: 'boolean'}}}},
  },
  newAttempt: {
    body: {
      type: 'object',
      additionalProperties: false,
      required: ['board'],
      properties: {board: BOARD, player: UUID},
    },
    response: {
      201: {
        type: 'object',
        properties: {
          id: UUID, board: BOARD, day: DAY, seed: {type: 'integer'},
          deadline: {type: 'string'}, token: {type: 'string'}, player: UUID,
        },
      },
    },
  },
  record: {
    params: {type: 'object', properties: {id: UUID}, required: ['id']},
    body: {
      type: 'object',
      additionalProperties: false,
      required: ['token', 'record', 'name'],
      properties: {
        token: {type: 'string', maxLength: 200},
        record: {type: 'string', minLength: 1, maxLength: 65536},
        name: {type: 'string', maxLength: 200},
      },
    },
    response: {
      202: {type: 'object', properties: {id: UUID, state: {type: 'string'}}},
    },
  },
  attempt: {
    params: {type: 'object', properties: {id: UUID}, required: ['id']},
    response: {
      200: {
        type: 'object',
        properties: {
          id: UUID, board: BOARD, day: DAY, state: {type: 'string'},
          reason: {type: ['string', 'null']}, score: {type: ['integer', 'null']},
          rank: {type: ['integer', 'null']},
        },
      },
    },
  },
  board: {
    params: {
      type: 'object', properties: {board: BOARD, day: DAY}, required: ['board', 'day'],
    },
    response: {
      200: {
        type: 'object',
        properties: {
          board: BOARD, day: DAY, closed: {type: 'boolean'},
          entries: {
            type: 'array',
            items: {
              type: 'object',
              properties: {
                rank: {type: 'integer'}, name: {type: 'string'}, score: {type: 'integer'},
                time: {type: 'string'}, replay: {type: ['string', 'null']},
              },
            },
          },
        },
      },
    },
  },
};
for (const schema of Object.values(SCHEMAS)) {
  for (const status of [400, 403, 404, 409, 413, 429, 500]) {
    schema.response = {...schema.response, [status]: FAILURE};
  }
}

// The words for Fastify's own refusals of a request.
function plainMessage(error) {
  switch (error.code) {
    case 'FST_ERR_CTP_BODY_TOO_LARGE':
      return `the request is larger than the ${BODY_LIMIT_BYTES / 1024} KiB this server takes`;
    case 'FST_ERR_CTP_INVALID_MEDIA_TYPE':
      return 'the request is not JSON';
    case 'FST_ERR_CTP_EMPTY_JSON_BODY':
    case 'FST_ERR_CTP_INVALID_JSON_BODY':
      return 'the request is not valid JSON';
    default:
      if (error.validation) {
        return `the request is not one this server takes: ${error.message}`;
      }
      return error.message;
  }
}

// Starts a web process on the database of `config`: migrates it, opens the queue, and
// returns {app, close} with the routes ready (app.listen is the caller's). `now` gives the
// time in ms, for the deadlines and days.
async function startServer(config, {now = Date.now, logger = true} = {}) {
  const app = Fastify({
    logger: logger === true ? {level: config.logLevel} : logger,
    bodyLimit: BODY_LIMIT_BYTES,
    trustProxy: config.trustProxy,
    // Attempts and boards are named by their ids and days; nothing else is asked for.
    routerOptions: {maxParamLength: 64},
    // A field the schema does not name is refused, not dropped, and a number is no text.
    ajv: {customOptions: {removeAdditional: false, coerceTypes: false}},
  });
  // JSON only: Fastify would take plain text too.
  app.removeContentTypeParser('text/plain');
  const pools = openPools(config, app.log);
  await migrate(pools.primary);
  const queue = await openQueue({...config, log: app.log}, {supervise: false});
  const records = await openRecordReader(config.recordLink);
  const windowMs = GAME_LENGTH_MS + config.pauseAllowanceS * 1000;

  // Only the page's own origin is told that it may read the answers.
  await app.register(cors, {origin: [config.pageOrigin], methods: ['GET', 'POST']});
  await app.register(rateLimit, {
    global: false,
    store: postgresStore(pools.primary),
    timeWindow: 60 * 1000,
    errorResponseBuilder: (request, context) =>
      new Refusal(429, `too many requests from this address; try again in ${context.after}`),
  });

  app.setErrorHandler((error, request, reply) => {
    const status = error.statusCode >= 400 && error.statusCode < 500 ? error.statusCode : 500;
    if (status === 500) {
      request.log.error({err: error}, 'request failed');
      return reply.code(500).send({error: 'the server failed; please try again later'});
    }
    return reply.code(status).send({error: plainMessage(error)});
  });
  app.setNotFoundHandler((request, reply) => reply.code(404).send({error: 'no such address'}));
  app.addHook('onSend', async (request, reply) => {
    reply.header('X-Content-Type-Options', 'nosniff');
    if (!reply.hasHeader('Cache-Control')) {
      reply.header('Cache-Control', 'no-store');
    }
  });

  const limit = (groupId, max) => ({rateLimit: {groupId, max}});

  app.get('/api/health', {schema: SCHEMAS.health}, async () => ({ok: true}));

  app.post('/api/attempts', {schema: SCHEMAS.newAttempt,
    config: limit('attempts', config.attemptsPerMinute)}, async (request, reply) => {
    const {board} = request.body;
    const player = request.body.player || crypto.randomUUID();
    const issuedMs = now();
    const day = dayOf(issuedMs);
    const seed = board === 'daily' ? dailySeed(config.secret, day) : freshSeed();
    const id = crypto.randomUUID();
    const deadlineMs = issuedMs + windowMs;
    await pools.primary.query(
      `INSERT INTO attempts (id, board, day, seed, player, issued_at, deadline)
       VALUES ($1, $2, $3, $4, $5, to_timestamp($6 / 1000.0), to_timestamp($7 / 1000.0))`,
      [id, board, day, seed, player, issuedMs, deadlineMs]);
    reply.code(201);
    return {id, board, day, seed, deadline: new Date(deadlineMs).toISOString(),
      token: signAttempt(config.secret, id, deadlineMs), player};
  });

  app.post('/api/attempts/:id/record', {schema: SCHEMAS.record,
    config: limit('records', config.recordsPerMinute)}, async (request, reply) => {
    const {id} = request.params;
    const receivedMs = now();
    if (!tokenFits(config.secret, id, request.body.token)) {
      throw new Refusal(403, 'the token is not the one this attempt was given');
    }
    const name = displayName(request.body.name);
    if (name === null) {
      throw new Refusal(400, NAME_RULE);
    }
    let bytes;
    try {
      bytes = await records.bytesOf(request.body.record);
    } catch (error) {
      if (error instanceof DamagedRecord) {
        throw new Refusal(400, error.message);
      }
      throw error;
    }
    // A refusal of the attempt itself is kept, and then said.
    const refusal = await inTransaction(pools.primary, async client => {
      const {rows: [attempt]} = await client.query(
        `SELECT state, extract(epoch FROM deadline) * 1000 AS deadline_ms
         FROM attempts WHERE id = $1 FOR UPDATE`, [id]);
      if (attempt === undefined) {
        throw new Refusal(404, 'no such attempt');
      }
      if (attempt.state !== 'issued') {
        throw new Refusal(409, 'this attempt has had its record already');
      }
      const refuse = async (statusCode, reason) => {
        await client.query(
          `UPDATE attempts SET state = 'refused', reason = $2, name = $3,
             received_at = to_timestamp($4 / 1000.0) WHERE id = $1`,
          [id, reason, name, receivedMs]);
        return new Refusal(statusCode, reason);
      };
      if (receivedMs > Number(attempt.deadline_ms)) {
        return refuse(403, "the record came after the attempt's deadline");
      }
      const taken = await client.query(
        `INSERT INTO records (attempt_id, digest, text) VALUES ($1, $2, $3)
         ON CONFLICT (digest) DO NOTHING`, [id, digestOf(bytes), request.body.record]);
      if (taken.rowCount === 0) {
        return refuse(409, 'this record was sent before');
      }
      await client.query(
        `UPDATE attempts SET state = 'checking', name = $2, received_at = to_timestamp($3 / 1000.0)
         WHERE id = $1`, [id, name, receivedMs]);
      await queueCheck(queue, client, id);
      return null;
    });
    if (refusal !== null) {
      throw refusal;
    }
    reply.code(202);
    return {id, state: 'checking'};
  });

  app.get('/api/attempts/:id', {schema: SCHEMAS.attempt,
    config: limit('reads', config.readsPerMinute)}, async request => {
    const {rows: [attempt]} = await pools.primary.query(
      `SELECT id, board, to_char(day, 'YYYY-MM-DD') AS day, state, reason, score
       FROM attempts WHERE id = $1`, [request.params.id]);
    if (attempt === undefined) {
      throw new Refusal(404, 'no such attempt');
    }
    let rank = null;
    if (attempt.state === 'accepted') {
      const {rows: [row]} = await pools.read.query(
        'SELECT count(*) + 1 AS rank FROM scores WHERE board = $1 AND day = $2 AND score > $3',
        [attempt.board, attempt.day, attempt.score]);
      rank = Number(row.rank);
    }
    return {...attempt, rank};
  });

  app.get('/api/boards/:board/:day', {schema: SCHEMAS.board,
    config: limit('reads', config.readsPerMinute)}, async (request, reply) => {
    const {board, day} = request.params;
    const startMs = dayStartMs(day);
    if (Number.isNaN(startMs) || dayOf(startMs) !== day) {
      throw new Refusal(400, 'no such day');
    }
    // A day's board closes once the last attempt handed out on it is past its deadline:
    // only then are its games shown, for a game shown could be played again.
    const closed = now() >= startMs + DAY_MS + windowMs;
    const {rows} = await pools.read.query(
      `SELECT attempt_id, name, score, checked_at FROM scores WHERE board = $1 AND day = $2
       ORDER BY score DESC, checked_at LIMIT $3`, [board, day, TOP]);
    const replays = new Map();
    if (closed && rows.length > 0) {
      const texts = await pools.read.query(
        'SELECT attempt_id, text FROM records WHERE attempt_id = ANY($1)',
        [rows.map(row => row.attempt_id)]);
      for (const row of texts.rows) {
        replays.set(row.attempt_id, `${config.pageUrl}#replay=${row.text}`);
      }
    }
    let rank = 0;
    const entries = rows.map((row, i) => {
      if (i === 0 || row.score !== rows[i - 1].score) {
        rank = i + 1;
      }
      return {rank, name: row.name, score: row.score, time: row.checked_at.toISOString(),
        replay: replays.get(row.attempt_id) ?? null};
    });
    reply.header('Cache-Control', closed ? 'public, max-age=86400' : 'public, max-age=5');
    return {board, day, closed, entries};
  });

  await app.ready();
  return {
    app,
    async close() {
      await app.close();
      await queue.stop({graceful: false, wait: true});
      await pools.end();
    },
  };
}

module.exports = {BODY_LIMIT_BYTES, startServer};
