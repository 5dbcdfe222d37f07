-- GETs a path drawn at random from a file of paths, one a line: wrk ... -s paths.lua <url> -- <file>
local paths = {}

function init(args)
  for line in io.lines(args[1]) do
    paths[#paths + 1] = line
  end
  math.randomseed(os.time())
end

function request()
  return wrk.format("GET", paths[math.random(#paths)])
end
