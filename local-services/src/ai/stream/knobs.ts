// Test knobs of the AI streams, set through the test-control surface: how the next streams of a path are framed,
// cut, held or replaced. Without a matching rule a stream is plain LF framing, written whole and ended.
import { z } from 'zod';

export const MAX_STREAM_DELAY_MS = 120_000;

export const streamKnobsSchema = z
  .object({
    // Path of the AI endpoint, "*" matching any run of characters ("/ai-chat", "/ai/*").
    path: z.string().startsWith('/'),
    // The user (e-mail) whose streams this rule shapes; any caller when absent.
    user: z.string().min(1).optional(),
    // Byte offsets in the whole body where one network write ends and the next begins.
    split_at: z.array(z.number().int().min(1)).max(1_000).optional(),
    // Pause between those writes, so each arrives as a chunk of its own.
    chunk_delay_ms: z.number().int().min(0).max(MAX_STREAM_DELAY_MS).default(15),
    line_ending: z.enum(['lf', 'crlf', 'cr']).default('lf'),
    // Spaces between "data:" and the JSON.
    data_spaces: z.number().int().min(0).max(4).default(1),
    // Adds a comment, an id and a retry line before each event (readers ignore them).
    extra_lines: z.boolean().default(false),
    drop_final_blank_line: z.boolean().default(false),
    // Leaves out the last event (the "done"), then ends normally.
    omit_last_event: z.boolean().default(false),
    // Destroys the socket once this many bytes are written.
    close_after_bytes: z.number().int().min(0).optional(),
    // Never ends the body after the last event; the socket closes when the client or the server goes.
    hold_open: z.boolean().default(false),
    // Pause before each event.
    event_delay_ms: z.number().int().min(0).max(MAX_STREAM_DELAY_MS).default(0),
    // Answers JSON instead of a stream: this body, or the endpoint's own JSON answer when true.
    json_status: z.union([z.literal(true), z.record(z.string(), z.unknown())]).optional(),
    // Answers this status with {code} instead of a stream.
    error_status: z.object({ status: z.number().int().min(400).max(599), code: z.string().min(1) }).optional(),
    // How many streams the rule shapes; every one when absent.
    count: z.number().int().min(1).optional(),
  })
  .strict();

export type StreamKnobs = z.infer<typeof streamKnobsSchema>;
export const PLAIN_STREAM: StreamKnobs = streamKnobsSchema.parse({ path: '/' });

const toRegExp = (pattern: string) =>
  new RegExp(
    `^${pattern
      .split('*')
      .map((p) => p.replace(/[.+?^${}()|[\]\\]/g, '\\$&'))
      .join('.*')}$`,
  );

export class StreamKnobRules {
  private rules: { knobs: StreamKnobs; path: RegExp; left: number }[] = [];

  add(input: unknown): StreamKnobs {
    const knobs = streamKnobsSchema.parse(input);
    const user = knobs.user?.toLowerCase();
    this.rules.push({ knobs: { ...knobs, user }, path: toRegExp(knobs.path), left: knobs.count ?? Infinity });
    return knobs;
  }

  list(): StreamKnobs[] {
    return this.rules.map((r) => r.knobs);
  }

  clear(): void {
    this.rules = [];
  }

  // The first rule for this path and caller, used up by one; the plain stream otherwise.
  take(path: string, user: string | null): StreamKnobs {
    const found = this.rules.find((r) => r.left > 0 && r.path.test(path) && (!r.knobs.user || r.knobs.user === user?.toLowerCase()));
    if (!found) return PLAIN_STREAM;
    found.left--;
    if (found.left === 0) this.rules = this.rules.filter((r) => r !== found);
    return found.knobs;
  }
}
