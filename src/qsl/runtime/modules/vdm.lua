-- vdm: plane construction geometry for QSL scripts.
--
--   local vdm = require "vdm"
--   local P = vdm.Point:Create(10, 0)
--   local g = vdm.Line:Create(P, 30)
--
-- Points, lines and circles are objects; the module measures distances and angles and
-- constructs intersections, perpendiculars, mirror images, tangents and roundings (fillets).
-- New points and line angles are given in a local coordinate system (`SetLocalCS`); every
-- object holds global coordinates.
--
-- A point is {x, y}. A line is {a, b, c}: the points with a*x + b*y = c, where (a, b) is a unit
-- normal; the line runs in the direction (b, -a), its normal points to its left. A circle is
-- {x, y, r} (centre and radius). Every function of the classes is called with the method
-- syntax (Point:Create(1, 2)); the dispatching ones take their arguments in any order.
--
-- Wrong arguments and impossible constructions do not stop the script: the function appends a
-- message to QUELM-VDM.log and gives nil (or nothing, where it gives several results). Only an
-- argument that is neither a number, a text nor an object of this module is a script error.
--
-- The program holds this text and hands it to the interpreter line by line when a script
-- requires the module; the module table is the environment of the code below and reads the
-- script's globals through its metatable.

local M = {}
setmetatable(M, {__index = _G})

local abs, sqrt, floor = math.abs, math.sqrt, math.floor
local sin, cos, atan = math.sin, math.cos, math.atan
local rad, deg = math.rad, math.deg
local select, type, error, ipairs = select, type, error, ipairs
local getmetatable, setmetatable, rawget = getmetatable, setmetatable, rawget
local unpack, format = table.unpack, string.format
local io, os = io, os

local _ENV = M

Version = "0.33"

local LOG_NAME = "QUELM-VDM.log"

-- Two lines count as parallel when the sine of their angle is below this: their crossing would
-- lie more than 1e12 times their distance away.
local PARALLEL = 1e-12
-- A line or circle that misses a circle by no more than rounding (relative to the size of the
-- numbers involved) touches it.
local TOUCH = 1e-12

-- The log: a new file with its heading on every load; each message is appended on its own.
do
  local f = assert(io.open(LOG_NAME, "w"))
  f:write("QUELM MODELING LANGUAGE, Version ", Version, "\n")
  f:write(os.date("%A, %d. %B %Y, %H:%M\n\n"))
  f:close()
end

local PREFIX = {"[Error]", "[Warning]", "[Info]"}

-- Kind 1 error, 2 warning, 3 information. A log that cannot be opened loses the message.
local function Message(kind, text)
  local f = io.open(LOG_NAME, "a")
  if f then
    f:write("\n", PREFIX[kind], text)
    f:close()
  end
end

local function Error(text) Message(1, text) end
local function Warning(text) Message(2, text) end

-- Classes. Each is the metatable and the index table of its objects.
Scalar = {}
Point = {}
Point.__index = Point
Line = {}
Line.__index = Line
Circle = {}
Circle.__index = Circle

local function NewPoint(x, y) return setmetatable({x = x, y = y}, Point) end
local function NewLine(a, b, c) return setmetatable({a = a, b = b, c = c}, Line) end
local function NewCircle(x, y, r) return setmetatable({x = x, y = y, r = r}, Circle) end

-- The class of an object of any module: its metatable, when that is a table.
local function ClassOf(v)
  if type(v) ~= "table" then return nil end
  local class = getmetatable(v)
  if type(class) ~= "table" then return nil end
  return class
end

-- The kinds are told apart by their constructors, so that an object keeps its kind whatever
-- else a script puts into its class.
local function IsPoint(v)
  local class = ClassOf(v)
  return class ~= nil and rawget(class, "CreateGlobal") == Point.CreateGlobal
end

local function IsLine(v)
  local class = ClassOf(v)
  return class ~= nil and rawget(class, "Create") == Line.Create
end

local function IsCircle(v)
  local class = ClassOf(v)
  return class ~= nil and rawget(class, "Create") == Circle.Create
end

local function IsNumber(v) return type(v) == "number" end

-- Sorts the arguments of a dispatching function, in their order within each kind, into
-- numbers (n), texts (t), points (p), lines (l) and circles (c); the first nil ends them.
local function Sort(...)
  local sorted = {n = {}, t = {}, p = {}, l = {}, c = {}}
  for i = 1, select("#", ...) do
    local v = select(i, ...)
    if v == nil then break end
    local kind
    if IsNumber(v) then
      kind = "n"
    elseif type(v) == "string" then
      kind = "t"
    elseif IsPoint(v) then
      kind = "p"
    elseif IsLine(v) then
      kind = "l"
    elseif IsCircle(v) then
      kind = "c"
    else
      error(format("vdm: argument %d is a %s, neither a number, a text, nor a point, "
                   .. "line or circle of the module", i, type(v)), 3)
    end
    local list = sorted[kind]
    list[#list + 1] = v
  end
  return sorted
end

-- Whether the sorted arguments are exactly so many numbers, points, lines and circles (texts
-- are not counted).
local function Counts(sorted, numbers, points, lines, circles)
  return #sorted.n == numbers and #sorted.p == points and #sorted.l == lines
      and #sorted.c == circles
end

-- A dispatching function (called with the method syntax): sorts its arguments and calls the
-- first variant {numbers, points, lines, circles, call} whose counts they match with the sorted
-- lists; when none matches, logs the message as an error and gives nil.
local function Dispatching(message, variants)
  return function(_, ...)
    local s = Sort(...)
    for _, v in ipairs(variants) do
      if Counts(s, v[1], v[2], v[3], v[4]) then return v[5](s) end
    end
    Error(message)
    return nil
  end
end

-- The line through (x1, y1) and (x2, y2), running from the first to the second; nil when they
-- are the same point.
local function LineThrough(x1, y1, x2, y2)
  local dx, dy = x2 - x1, y2 - y1
  local d = sqrt(dx * dx + dy * dy)
  if d == 0 then return nil end
  local a, b = -dy / d, dx / d
  return NewLine(a, b, a * x1 + b * y1)
end

-- The crossing of two lines; nil when they are parallel.
local function Crossing(g1, g2)
  local q = g1.a * g2.b - g2.a * g1.b
  if abs(q) <= PARALLEL then return nil end
  return NewPoint((g2.b * g1.c - g1.b * g2.c) / q, (g2.c * g1.a - g1.c * g2.a) / q)
end

-- (r - t)(r + t) of an intersection with a circle of radius r: a value below 0 by rounding
-- alone counts as 0 (touching). `size` is the magnitude of the coordinates that gave t.
local function Touching(d, r, size)
  if d < 0 and -d <= TOUCH * abs(r) * (abs(r) + size) then return 0 end
  return d
end

-- The line at right angles to p1->p2 through the point at the fraction f of the way, running
-- to the left of p1->p2; nil for equal points. It is built from the points alone, so it does
-- not turn with the local coordinate system.
local function PerpendicularAt(p1, p2, f)
  local dx, dy = p2.x - p1.x, p2.y - p1.y
  local d = sqrt(dx * dx + dy * dy)
  if d == 0 then return nil end
  local a, b = -dx / d, -dy / d
  return NewLine(a, b, a * (p1.x + f * dx) + b * (p1.y + f * dy))
end

-- The n-th group of three places of a rounding: the centre, then its two touching points.
local function Place(places, n, centre, first, second)
  places[3 * n - 2], places[3 * n - 1], places[3 * n] = centre, first, second
end

-- The places of a rounding: only group `index` when it is above 0, else every place (`count`
-- of them, empty ones as nil, so that each group stays at its position).
local function Groups(places, count, index)
  if index > 0 then
    local k = 3 * index
    return places[k - 2], places[k - 1], places[k]
  end
  return unpack(places, 1, count)
end

-- The point of the circle at the distance `radius` from m: the nearest one for a rounding
-- circle that touches the circle from outside or lies inside it, the farthest one for a
-- rounding circle that holds the circle. nil when m is the circle's centre.
local function CircleFoot(m, circle, radius)
  local near = Point:PerpendicularPC(m, circle)
  if near == nil then return nil end
  local far = NewPoint(2 * circle.x - near.x, 2 * circle.y - near.y)
  local want = abs(radius)
  local dn = abs(Scalar:DistancePP(m, near) - want)
  local df = abs(Scalar:DistancePP(m, far) - want)
  if df < dn then return far end
  return near
end

--------------------------------------------------------------------------------------------
-- Scalar measures
--------------------------------------------------------------------------------------------

-- Distance of two points, or of a point from a line or a circle.
Scalar.Distance = Dispatching(
  "[Scalar:Distance] Parameter objects should be <point>/<point>, <point>/<line>, "
  .. "<line>/<point>, <point>/<circle>, <circle>/<point>!", {
    {0, 2, 0, 0, function(s) return Scalar:DistancePP(s.p[1], s.p[2]) end},
    {0, 1, 1, 0, function(s) return Scalar:DistancePL(s.p[1], s.l[1]) end},
    {0, 1, 0, 1, function(s) return Scalar:DistancePC(s.p[1], s.c[1]) end},
  })

function Scalar:DistancePP(p1, p2)
  if not (IsPoint(p1) and IsPoint(p2)) then
    Error("[Scalar:DistancePP] Parameter objects should be <point>/<point>!")
    return nil
  end
  local dx, dy = p2.x - p1.x, p2.y - p1.y
  return sqrt(dx * dx + dy * dy)
end

-- Signed: positive to the right of the line's direction.
function Scalar:DistancePL(p, g)
  if not (IsPoint(p) and IsLine(g)) then
    Error("[Scalar:DistancePL] Parameter objects should be <point>/<line>!")
    return nil
  end
  return g.c - g.a * p.x - g.b * p.y
end

-- From the circle line: negative inside the circle.
function Scalar:DistancePC(p, circle)
  if not (IsPoint(p) and IsCircle(circle)) then
    Error("[Scalar:DistancePC] Parameter objects should be <point>/<circle>!")
    return nil
  end
  local dx, dy = p.x - circle.x, p.y - circle.y
  return sqrt(dx * dx + dy * dy) - circle.r
end

-- The angle from the first line's direction to the second's in degrees, from -180 (included)
-- to 180 (excluded).
Scalar.Angle = Dispatching("[Scalar:Angle] Parameter objects should be <line>/<line>!", {
  {0, 0, 2, 0, function(s)
    local g1, g2 = s.l[1], s.l[2]
    local w = (deg(atan(g2.b, g2.a) - atan(g1.b, g1.a)) + 360) % 360
    return w - 360 * floor(w / 180)
  end},
})

--------------------------------------------------------------------------------------------
-- Points
--------------------------------------------------------------------------------------------

function Point:CreateGlobal(x, y)
  if not (IsNumber(x) and IsNumber(y)) then
    Error("[Point:CreateGlobal] Parameters should be <number>!")
    return nil
  end
  return NewPoint(x, y)
end

-- A point given in the local coordinate system.
function Point:Create(x, y)
  if not (IsNumber(x) and IsNumber(y)) then
    Error("[Point:Create] Parameters should be <number>!")
    return nil
  end
  local alpha = rad(LocalCS.Angle)
  local ca, sa = cos(alpha), sin(alpha)
  return NewPoint(LocalCS.xOffset + x * ca - y * sa, LocalCS.yOffset + x * sa + y * ca)
end

-- Two lines; a line, a circle and an index; or two circles and an index.
Point.Intersection = Dispatching(
  "[Point:Intersection] Wrong parameter objects and/or missing/uncalled referencing index!", {
    {0, 0, 2, 0, function(s) return Point:IntersectionLL(s.l[1], s.l[2]) end},
    {1, 0, 1, 1, function(s) return Point:IntersectionLC(s.l[1], s.c[1], s.n[1]) end},
    {1, 0, 0, 2, function(s) return Point:IntersectionCC(s.c[1], s.c[2], s.n[1]) end},
  })

function Point:IntersectionLL(g1, g2)
  if not (IsLine(g1) and IsLine(g2)) then
    Error("[Point:IntersectionLL] Parameter objects should be <line>!")
    return nil
  end
  local p = Crossing(g1, g2)
  if p == nil then Warning("[Point:IntersectionLL] Lines are parallel!") end
  return p
end

-- Index 1 lies backwards, index 2 forwards along the line from the foot of the centre.
function Point:IntersectionLC(g, circle, index)
  if not (IsLine(g) and IsCircle(circle)) then
    Error("[Point:IntersectionLC] Parameter objects should be <line>/<circle>!")
    return nil
  end
  if index ~= 1 and index ~= 2 then
    Error("[Point:IntersectionLC] Referencing index should be <1> or <2>!")
    return nil
  end
  local r = circle.r
  local t = g.c - circle.x * g.a - circle.y * g.b
  local size = abs(g.c) + abs(circle.x) + abs(circle.y)
  local d = Touching((r - t) * (r + t), r, size)
  if d < 0 then
    Warning("[Point:IntersectionLC] Line does not intersect circle!")
    return nil
  end
  local s = sqrt(d)
  if index == 1 then s = -s end
  return NewPoint(circle.x + g.a * t + g.b * s, circle.y + g.b * t - g.a * s)
end

-- Index 1 lies to the right of the way from the first centre to the second, index 2 to its
-- left. Equal centres and circles that do not meet give nil without a message.
function Point:IntersectionCC(c1, c2, index)
  if not (IsCircle(c1) and IsCircle(c2) and IsNumber(index)) then
    Error("[Point:IntersectionCC] Parameter objects should be <circle>/<number>!")
    return nil
  end
  if index ~= 1 and index ~= 2 then
    Error("[Point:IntersectionCC] Referencing index should be <1> or <2>!")
    return nil
  end
  local a1, b1 = c2.x - c1.x, c2.y - c1.y
  local d = sqrt(a1 * a1 + b1 * b1)
  if d == 0 then return nil end
  local d1 = ((c2.x + c1.x) * a1 + (c2.y + c1.y) * b1 - (c2.r + c1.r) * (c2.r - c1.r)) / (2 * d)
  a1, b1 = a1 / d, b1 / d
  local t = d1 - c2.x * a1 - c2.y * b1
  local size = abs(d1) + abs(c2.x) + abs(c2.y) + abs(c1.r)
  local e = Touching((c2.r - t) * (c2.r + t), c2.r, size)
  if e < 0 then return nil end
  local u = sqrt(e)
  if index ~= 1 then u = -u end
  return NewPoint(c2.x + a1 * t + b1 * u, c2.y + b1 * t - a1 * u)
end

-- The foot of a point on a line, or the nearest point of a circle.
Point.Perpendicular = Dispatching("[Point:Perpendiclar] Wrong parameter objects!", {
  {0, 1, 1, 0, function(s) return Point:PerpendicularPL(s.p[1], s.l[1]) end},
  {0, 1, 0, 1, function(s) return Point:PerpendicularPC(s.p[1], s.c[1]) end},
})

function Point:PerpendicularPL(p, g)
  if IsLine(p) and IsPoint(g) then p, g = g, p end
  if not (IsPoint(p) and IsLine(g)) then
    Error("[Point:PerpendicularPL] Parameter objects should be <point>/<line>, <line>/<point>!")
    return nil
  end
  local a, b, c = g.a, g.b, g.c
  return NewPoint(a * c + b * b * p.x - a * b * p.y, b * c + a * a * p.y - a * b * p.x)
end

-- The point of the circle nearest to p; nil when p is the centre.
function Point:PerpendicularPC(p, circle)
  if IsCircle(p) and IsPoint(circle) then p, circle = circle, p end
  if not (IsPoint(p) and IsCircle(circle)) then
    Error("[Point:PerpendicularPC] Parameter objects should be <point>/<circle>, "
          .. "<circle>/<point>!")
    return nil
  end
  local g = Line:Create(p, NewPoint(circle.x, circle.y))
  if g == nil then return nil end
  return Point:Intersection(g, circle, 1)
end

-- The point at the fraction s of the way from p1 to p2.
Point.Align = Dispatching("[Point:Align] Parameter objects should be <scalar>/<point>!", {
  {1, 2, 0, 0, function(s)
    local f, p1, p2 = s.n[1], s.p[1], s.p[2]
    return NewPoint(p1.x + f * (p2.x - p1.x), p1.y + f * (p2.y - p1.y))
  end},
})

-- The mirror images of every point at every line: for each line in turn, those of all points.
function Point:Mirror(...)
  local s = Sort(...)
  if #s.p == 0 or #s.l == 0 or #s.n > 0 or #s.c > 0 then
    Error("[Point:Mirror] Parameter objects should be <point>/<line>, <line>/<point>!")
    return nil
  end
  local images = {}
  for _, g in ipairs(s.l) do
    for _, image in ipairs({Point:MirrorLP(g, unpack(s.p))}) do images[#images + 1] = image end
  end
  return unpack(images)
end

-- The mirror images of the points at the line g, one result each.
function Point:MirrorLP(g, ...)
  local n = select("#", ...)
  local ok = IsLine(g)
  for i = 1, n do ok = ok and IsPoint((select(i, ...))) end
  if not ok then
    Error("[Point:MirrorLP] Parameter objects should be <line>/<point>!")
    return
  end
  local images = {}
  for i = 1, n do
    local p = select(i, ...)
    local foot = Point:PerpendicularPL(p, g)
    images[i] = NewPoint(p.x + 2 * (foot.x - p.x), p.y + 2 * (foot.y - p.y))
  end
  return unpack(images, 1, n)
end

-- A touching point of a tangent from a point to a circle, or of an outer common tangent of two
-- circles.
Point.Tangent = Dispatching(
  "[Point:Tangent] Wrong parameter objects and/or missing referencing index!", {
    {1, 1, 0, 1, function(s) return Point:TangentPC(s.p[1], s.c[1], s.n[1]) end},
    {1, 0, 0, 2, function(s) return Point:TangentCC(s.c[1], s.c[2], s.n[1]) end},
  })

-- Where the tangent from p touches the circle: the circle meets the circle over the diameter
-- from p to its centre (Thales) at index 1 and 2; nil for p inside the circle.
function Point:TangentPC(p, circle, index)
  if not (IsPoint(p) and IsCircle(circle) and IsNumber(index)) then
    Error("[Point:TangentPC] Parameter objects should be <point>/<circle>/<number>")
    return nil
  end
  local mx, my = (p.x + circle.x) / 2, (p.y + circle.y) / 2
  local dx, dy = p.x - mx, p.y - my
  local thales = NewCircle(mx, my, sqrt(dx * dx + dy * dy))
  return Point:IntersectionCC(thales, circle, index)
end

-- The touching points of the two outer common tangents: index 1 on c1 and 2 on c2 belong to
-- one tangent, index 3 on c2 and 4 on c1 to the other. nil (without a message) when one circle
-- lies inside the other, for concentric circles and for an index outside 1 to 4.
function Point:TangentCC(c1, c2, index)
  if not (IsCircle(c1) and IsCircle(c2) and IsNumber(index)) then
    Error("[Point:TangentCC] Parameter objects should be <circle>/<number>")
    return nil
  end
  local dx, dy, dr = c2.x - c1.x, c2.y - c1.y, c2.r - c1.r
  if dx * dx + dy * dy < dr * dr or index < 1 or index > 4 then return nil end
  if dx == 0 and dy == 0 then return nil end
  local touch
  if dr ~= 0 then
    -- The tangent from the small circle's centre to a help circle about the big one's centre
    -- (radius the difference of the radii) is the tangent moved by the small radius.
    local big, small = c2, c1
    if dr < 0 then big, small = c1, c2 end
    local bc, sc = NewPoint(big.x, big.y), NewPoint(small.x, small.y)
    local hp = Point:TangentPC(sc, NewCircle(big.x, big.y, abs(dr)), 1)
    if hp == nil then return nil end
    local g1 = Line:Create(bc, hp)
    local g2 = Line:Create(sc, bc)
    if g1 == nil or g2 == nil then return nil end
    local p2 = Point:IntersectionLC(g1, big, 2)
    local g3 = Line:ParallelLS(g1, Scalar:DistancePP(sc, hp))
    local p1 = Point:IntersectionLC(g3, small, 2)
    if p1 == nil or p2 == nil then return nil end
    touch = {p1, p2, Point:MirrorLP(g2, p2), Point:MirrorLP(g2, p1)}
  else
    local g0 = Line:Create(NewPoint(c1.x, c1.y), NewPoint(c2.x, c2.y))
    local g1 = Line:ParallelLS(g0, c1.r)
    local g2 = Line:ParallelLS(g0, -c1.r)
    touch = {Point:IntersectionLC(g1, c1, 1), Point:IntersectionLC(g1, c2, 1),
             Point:IntersectionLC(g2, c2, 1), Point:IntersectionLC(g2, c1, 1)}
  end
  if dr >= 0 then return touch[index] end
  return touch[({3, 4, 1, 2})[index]]
end

-- Roundings: circles of the radius touching two objects. Arguments: the radius and the index
-- (numbers, in this order) and two lines, a line and a circle, or two circles.
Point.Rounding = Dispatching(
  "[Point:Rounding] Wrong parameter objects and/or missing referencing index!", {
    {2, 0, 2, 0, function(s) return Point:RoundingLL(s.l[1], s.l[2], s.n[1], s.n[2]) end},
    {2, 0, 1, 1, function(s) return Point:RoundingLC(s.l[1], s.c[1], s.n[1], s.n[2]) end},
    {2, 0, 0, 2, function(s) return Point:RoundingCC(s.c[1], s.c[2], s.n[1], s.n[2]) end},
  })

-- Four groups (centre, touching points): the centres are the crossings of the parallels at the
-- radius on either side of both lines.
function Point:RoundingLL(g1, g2, radius, index)
  if not (IsLine(g1) and IsLine(g2) and IsNumber(radius) and IsNumber(index)) then
    Error("[Point:RoundingLL] Parameter objects should be <line>/<line>/<number>/<number>")
    return
  end
  if Scalar:Angle(g1, g2) < 0 then g1, g2 = g2, g1 end
  local g1p, g1m = Line:Parallel(g1, radius), Line:Parallel(g1, -radius)
  local g2p, g2m = Line:Parallel(g2, radius), Line:Parallel(g2, -radius)
  local candidates = {{g1m, g2p, g2, g1}, {g1m, g2m, g1, g2}, {g1p, g2m, g2, g1},
                      {g1p, g2p, g1, g2}}
  local places = {}
  for n, k in ipairs(candidates) do
    local centre = Point:Intersection(k[1], k[2])
    if centre then
      Place(places, n, centre, Point:Perpendicular(k[3], centre),
            Point:Perpendicular(k[4], centre))
    end
  end
  return Groups(places, 12, index)
end

-- The eight groups of a rounding with a circle from its candidate centres ({object, object,
-- index} to intersect, in group order); `foot1` and `foot2` give a centre's touching points on
-- the first object (a line or circle) and on the second (the circle). Group n holds the one on
-- the second object in its second place when (n + n div 5) is even, in its third when odd.
local function EightGroups(candidates, foot1, foot2, index)
  local places = {}
  for n, k in ipairs(candidates) do
    local centre = Point:Intersection(k[1], k[2], k[3])
    if centre then
      local on_first, on_second = foot1(centre), foot2(centre)
      if (n + n // 5) % 2 == 0 then
        Place(places, n, centre, on_second, on_first)
      else
        Place(places, n, centre, on_first, on_second)
      end
    end
  end
  return Groups(places, 24, index)
end

-- Eight groups: the centres are the crossings of the parallels to the line with the circles
-- about the circle's centre that are the radius smaller (inner) and larger (outer).
function Point:RoundingLC(g, circle, radius, index)
  if not (IsLine(g) and IsCircle(circle) and IsNumber(radius) and IsNumber(index)) then
    Error("[Point:RoundingLC] Parameter objects should be <line>/<circle>/<number>/<number>")
    return
  end
  local gp, gm = Line:Parallel(g, radius), Line:Parallel(g, -radius)
  local inner = NewCircle(circle.x, circle.y, circle.r - radius)
  local outer = NewCircle(circle.x, circle.y, circle.r + radius)
  return EightGroups({{gp, inner, 1}, {gm, inner, 1}, {gm, outer, 1}, {gp, outer, 1},
                      {gm, outer, 2}, {gm, inner, 2}, {gp, inner, 2}, {gp, outer, 2}},
                     function(m) return Point:Perpendicular(g, m) end,
                     function(m) return CircleFoot(m, circle, radius) end, index)
end

-- Eight groups: the centres are the crossings of the inner and outer circles of both circles.
function Point:RoundingCC(c1, c2, radius, index)
  if not (IsCircle(c1) and IsCircle(c2) and IsNumber(radius) and IsNumber(index)) then
    Error("[Point:RoundingCC] Parameter objects should be <circle>/<circle>/<number>/<number>")
    return
  end
  local i1 = NewCircle(c1.x, c1.y, c1.r - radius)
  local o1 = NewCircle(c1.x, c1.y, c1.r + radius)
  local i2 = NewCircle(c2.x, c2.y, c2.r - radius)
  local o2 = NewCircle(c2.x, c2.y, c2.r + radius)
  return EightGroups({{o1, i2, 1}, {i1, i2, 1}, {i1, o2, 1}, {o1, o2, 1},
                      {i1, o2, 2}, {i1, i2, 2}, {o1, i2, 2}, {o1, o2, 2}},
                     function(m) return CircleFoot(m, c1, radius) end,
                     function(m) return CircleFoot(m, c2, radius) end, index)
end

--------------------------------------------------------------------------------------------
-- Lines
--------------------------------------------------------------------------------------------

-- Through two points (from the first to the second), or through a point at an angle in
-- degrees of the local coordinate system.
Line.Create = Dispatching(
  "[Line:Create] Parameter objects should be <point>/<point>, <point>/<number>!", {
    {0, 2, 0, 0, function(s)
      local p1, p2 = s.p[1], s.p[2]
      local g = LineThrough(p1.x, p1.y, p2.x, p2.y)
      if g == nil then Error("[Line:Create] Points are identical!") end
      return g
    end},
    {1, 1, 0, 0, function(s)
      local p, w = s.p[1], rad(s.n[1] + LocalCS.Angle)
      local a, b = -sin(w), cos(w)
      return NewLine(a, b, a * p.x + b * p.y)
    end},
  })

-- The perpendicular through the point at the fraction s.n[1] (else half) of the way between
-- two points.
local function Bisector(s)
  local g = PerpendicularAt(s.p[1], s.p[2], s.n[1] or 0.5)
  if g == nil then Error("[Line:Perpendicular] Points are identical!") end
  return g
end

-- From a point to its foot on a line (for a point on the line: through it along the line's
-- normal); or the perpendicular bisector of two points; or the perpendicular through the point
-- at the fraction s of the way between two points. The last two run to the left of the way
-- from the first point to the second.
Line.Perpendicular = Dispatching(
  "[Line:PerpendicularPL] Parameter objects should be <point>/<line>, <line>/<point>!", {
    {0, 1, 1, 0, function(s)
      local p, g = s.p[1], s.l[1]
      local a, b = -g.b, g.a
      if Scalar:DistancePL(p, g) < 0 then a, b = -a, -b end
      return NewLine(a, b, a * p.x + b * p.y)
    end},
    {0, 2, 0, 0, Bisector},
    {1, 2, 0, 0, Bisector},
  })

-- The parallel at a signed distance (to the right of the direction), or through a point.
Line.Parallel = Dispatching(
  "[Line:Parallel] Parameter objects should be <point>/<line>, <line>/<point>, "
  .. "<scalar>/<line>, <line>/scalar>!", {
    {1, 0, 1, 0, function(s) return Line:ParallelLS(s.l[1], s.n[1]) end},
    {0, 1, 1, 0, function(s) return Line:ParallelLP(s.l[1], s.p[1]) end},
  })

function Line:ParallelLP(g, p)
  if not (IsLine(g) and IsPoint(p)) then
    Error("[Line:ParallelLP] Parameter objects should be <line>/<point>!")
    return nil
  end
  return Line:ParallelLS(g, Scalar:DistancePL(p, g))
end

function Line:ParallelLS(g, s)
  if not (IsLine(g) and IsNumber(s)) then
    Error("[Line:ParallelLS] Parameter objects should be <line>/<scalar>!")
    return nil
  end
  return NewLine(g.a, g.b, g.c - s)
end

--------------------------------------------------------------------------------------------
-- Circles
--------------------------------------------------------------------------------------------

-- About a point with a radius, or through three points.
Circle.Create = Dispatching(
  "[Circle:Create] Parameter objects should be <point>/<scalar>, <point>/<point>/<point>!", {
    {1, 1, 0, 0, function(s) return Circle:CreatePS(s.p[1], s.n[1]) end},
    {0, 3, 0, 0, function(s) return Circle:CreatePPP(s.p[1], s.p[2], s.p[3]) end},
  })

function Circle:CreatePS(p, r)
  if not (IsPoint(p) and IsNumber(r)) then
    Error("[Circle:CreatePS] Parameter objects should be <point>/<scalar>!")
    return nil
  end
  return NewCircle(p.x, p.y, r)
end

-- The centre is the mean of the pairwise crossings of the three perpendicular bisectors, the
-- radius the mean distance of the points from it.
function Circle:CreatePPP(p1, p2, p3)
  if not (IsPoint(p1) and IsPoint(p2) and IsPoint(p3)) then
    Error("[Circle:CreatePPP] Parameter objects should be <point>/<point>/<point>!")
    return nil
  end
  local b12, b23, b31 = PerpendicularAt(p1, p2, 0.5), PerpendicularAt(p2, p3, 0.5),
                        PerpendicularAt(p3, p1, 0.5)
  if b12 == nil or b23 == nil or b31 == nil then
    Error("[Circle:CreatePPP] Points are identical!")
    return nil
  end
  local q1, q2, q3 = Crossing(b12, b23), Crossing(b23, b31), Crossing(b31, b12)
  if q1 == nil or q2 == nil or q3 == nil then
    Warning("[Circle:CreatePPP] Points lie on one line!")
    return nil
  end
  local centre = NewPoint((q1.x + q2.x + q3.x) / 3, (q1.y + q2.y + q3.y) / 3)
  local r = (Scalar:DistancePP(centre, p1) + Scalar:DistancePP(centre, p2)
             + Scalar:DistancePP(centre, p3)) / 3
  return NewCircle(centre.x, centre.y, r)
end

--------------------------------------------------------------------------------------------
-- Coordinate systems
--------------------------------------------------------------------------------------------

LocalCS = {}

-- The local system: its origin at (xOff, yOff), turned by alpha degrees. New points and the
-- angles of new lines are given in it.
function SetLocalCS(xOff, yOff, alpha)
  if not (IsNumber(xOff) and IsNumber(yOff) and IsNumber(alpha)) then
    Error("[SetLocalCS] Parameters should be <number>!")
    return
  end
  LocalCS.xOffset, LocalCS.yOffset, LocalCS.Angle = xOff, yOff, alpha
  LocalCS.Origin = Point:CreateGlobal(xOff, yOff)
  LocalCS.xAxis = Line:Create(LocalCS.Origin, Point:Create(1, 0))
  LocalCS.yAxis = Line:Create(LocalCS.Origin, Point:Create(0, 1))
end

function SetGlobalCS()
  SetLocalCS(0, 0, 0)
end

GlobalCS = {}
GlobalCS.Origin = Point:CreateGlobal(0, 0)
GlobalCS.xAxis = Line:Create(GlobalCS.Origin, Point:CreateGlobal(1, 0))
GlobalCS.yAxis = Line:Create(GlobalCS.Origin, Point:CreateGlobal(0, 1))

SetGlobalCS()

return M
