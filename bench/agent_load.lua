-- wrk script: status, printer-list and receipt print requests in turn, with every answer's
-- status counted. The print carries a receipt's length of bytes, so the worker paces it as a
-- real receipt (12 pieces of 64 bytes, their pauses and the settling pause).
local threads = {}
local receipt_bytes = 758

function setup(thread)
  table.insert(threads, thread)
end

function init(args)
  statuses = {}
  local bytes = {}
  for i = 1, receipt_bytes do
    bytes[i] = tostring((i * 37) % 256)
  end
  local print_body = '{"data":[' .. table.concat(bytes, ",") .. ']}'
  requests = {
    wrk.format("GET", "/v1/status"),
    wrk.format("GET", "/v1/printers"),
    wrk.format("POST", "/v1/print", { ["Content-Type"] = "application/json", ["Origin"] = "http://localhost:5173" }, print_body),
  }
  turn = 0
end

function request()
  turn = turn % #requests + 1
  return requests[turn]
end

function response(status, headers, body)
  statuses[status] = (statuses[status] or 0) + 1
end

function done(summary, latency, requests)
  local totals = {}
  for _, thread in ipairs(threads) do
    for status, count in pairs(thread:get("statuses")) do
      totals[status] = (totals[status] or 0) + count
    end
  end
  local parts = {}
  for status, count in pairs(totals) do
    table.insert(parts, status .. "=" .. count)
  end
  table.sort(parts)
  local e = summary.errors
  io.write(string.format("result requests=%d seconds=%.2f statuses=%s connect=%d read=%d write=%d timeout=%d\n",
    summary.requests, summary.duration / 1e6, table.concat(parts, ","), e.connect, e.read, e.write, e.timeout))
end
