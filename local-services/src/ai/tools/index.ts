// The one tool layer every AI channel uses: the registry, lookup by name, and the call that checks the input
// and the channel's consent before a write or a print runs.
import { z } from 'zod';
import { asToolError, ToolError } from './errors.js';
import { printReport } from './print-tool.js';
import { financialSummary, lowStock, salesSummary, searchProducts, storeOverview, topProducts } from './read-tools.js';
import type { AiTool, ToolContext } from './tool.js';
import { adjustStock, saveDiscount, saveExpense, saveProduct, saveVariation } from './write-tools.js';

export type { AiTool, ToolContext, ToolKind } from './tool.js';
export { ToolError } from './errors.js';
export * from './periods.js';
export { resolvePeriod, type PeriodInput } from './period-input.js';
export { LOW_STOCK_BELOW } from './read-tools.js';
export { loadPrintJob, printPageUrl, PAPERS, type Paper, type PrintJob, type SalesReport } from './print-jobs.js';

export const aiTools: readonly AiTool<any>[] = [
  storeOverview,
  salesSummary,
  topProducts,
  lowStock,
  searchProducts,
  financialSummary,
  adjustStock,
  saveProduct,
  saveExpense,
  saveDiscount,
  saveVariation,
  printReport,
];

const byName = new Map(aiTools.map((tool) => [tool.name, tool]));

export function findAiTool(name: string): AiTool<any> | undefined {
  return byName.get(name);
}

// What a model is shown of a tool: its input as JSON Schema.
export function toolJsonSchema(tool: AiTool<any>): Record<string, unknown> {
  return z.toJSONSchema(tool.input, { io: 'input' }) as Record<string, unknown>;
}

export type ToolResult = { ok: true; value: unknown } | { ok: false; code: ToolError['code']; error: string };

export interface CallOptions {
  // Set only by a channel that has asked the user (staff confirmation, a committed draft, an MCP write scope).
  consented?: boolean;
}

// Never throws for a refusal: a model or a page gets the text to show. Anything else is a fault and is thrown.
export function callAiTool(ctx: ToolContext, name: string, rawInput: unknown, options: CallOptions = {}): ToolResult {
  const tool = findAiTool(name);
  if (!tool) return { ok: false, code: 'unknown_tool', error: `Alat "${name}" tidak dikenal.` };
  if (tool.kind !== 'read' && !options.consented) {
    return { ok: false, code: 'consent_required', error: 'Tindakan ini perlu konfirmasi pengguna lebih dulu.' };
  }
  const parsed = tool.input.safeParse(rawInput ?? {});
  if (!parsed.success) {
    const issue = parsed.error.issues[0];
    return {
      ok: false,
      code: 'invalid_input',
      error: `Data untuk ${tool.name} tidak valid: ${issue.path.join('.') || 'input'} — ${issue.message}`,
    };
  }
  try {
    return { ok: true, value: tool.run(ctx, parsed.data) };
  } catch (error) {
    const refusal = asToolError(error);
    if (refusal) return { ok: false, code: refusal.code, error: refusal.message };
    throw error;
  }
}
