// What every AI tool is: a named, typed operation over the shop's data that each AI channel (the free
// assistant, own-key tool calls, staff actions, store chat drafts, MCP) calls through the same layer.
import type Database from 'better-sqlite3';
import type { z } from 'zod';

// read: answers from the data; write: changes it, and runs only after the channel's own consent step;
// print: queues a report print job.
export type ToolKind = 'read' | 'write' | 'print';

export interface ToolContext {
  db: Database.Database;
  userId: string;
  organizationId: string;
  now: Date;
}

export interface AiTool<Input = unknown, Output = unknown> {
  name: string;
  // Shown to a model deciding which tool to call.
  description: string;
  kind: ToolKind;
  input: z.ZodType<Input>;
  run(context: ToolContext, input: Input): Output;
}
