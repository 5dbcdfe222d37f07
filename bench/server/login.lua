-- A login with the right password, so the flood is all hashing and no throttling.
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
wrk.body = "username=flood%40example.org&password=flood%20password"
