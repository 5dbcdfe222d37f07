-- One small transaction per request, as the desktop client sends it.
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/json"
wrk.body = '{"designation":"Courses","observation":"","date":"2026-12-15T10:30:00.000",'
  .. '"amount":1500.0,"transaction_type":"sortie","isImprevu":false}'
