// One chart of an assistant answer (drawn once the chart view lands; nothing is shown until then).
import type { AiChart } from './answerTypes';

export default function AiResponseChart(_props: { chart: AiChart }) {
  return null;
}
