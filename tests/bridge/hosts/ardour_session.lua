-- Session script for ardour7-lua, run by ardour_session.sh (read its header first).
-- Arguments: SESSION_FOLDER UNIQUE_ID SECONDS
-- Creates a session on the "None (Dummy)" backend, adds a MIDI track whose instrument is the
-- LXVST plug-in with UNIQUE_ID (taken from the scan cache), a peak hold after it, plays a note
-- while the transport rolls for SECONDS and prints what happened, one fact a line:
--   plugin: loaded NAME (id N), active | plugin: not loaded: REASON
--   blocks: N in S s, transport moved F samples
--   peak: X dBFS
--   result: loaded=yes|no blocks=N peak=X
local folder, unique_id, seconds = arg[1], arg[2], tonumber (arg[3] or "2")
assert (folder and unique_id, "usage: ardour_session.lua SESSION_FOLDER UNIQUE_ID [SECONDS]")

local function finish (loaded, blocks, peak)
	print (string.format ("result: loaded=%s blocks=%d peak=%s", loaded and "yes" or "no", blocks, peak))
	close_session ()
end

local function dbfs (x)
	if x <= 0 then return "-inf" end
	return string.format ("%.1f", 20 * math.log (x, 10))
end

AudioEngine:set_backend ("None (Dummy)", "", "")
assert (create_session (folder, "hosts", 48000), "cannot create a session in " .. folder)

local info = ARDOUR.LuaAPI.new_plugin_info (unique_id, ARDOUR.PluginType.LXVST)
if info:isnil () then
	-- Only cached scans are used: list what the cache held, to tell a stale cache from a bad path.
	for p in ARDOUR.LuaAPI.list_plugins ():iter () do
		if p.type == ARDOUR.PluginType.LXVST then
			print ("cached LXVST plug-in:", p.name, p.unique_id, p.path)
		end
	end
	print ("plugin: not loaded: id " .. unique_id .. " is not in the scan cache")
	return finish (false, 0, "-inf")
end

local tracks = Session:new_midi_track (ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1),
	ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2), false, info, nil, nil, 1, "Nimbulo",
	ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
local track = tracks:front ()
local instrument = track and track:nth_plugin (0) or nil
if not instrument or instrument:isnil () then
	print ("plugin: not loaded: the host made no instance of " .. info.name)
	return finish (false, 0, "-inf")
end
local plugin = instrument:to_insert ():plugin (0)
if plugin:unique_id () ~= unique_id or not instrument:active () then
	print ("plugin: not loaded: the track holds " .. plugin:unique_id () .. ", active: " .. tostring (instrument:active ()))
	return finish (false, 0, "-inf")
end
print (string.format ("plugin: loaded %s (id %s), active", instrument:name (), unique_id))

local hold = ARDOUR.LuaAPI.new_luaproc (Session, "Nimbulo Output Peak Hold")
assert (not hold:isnil (), "the peak hold script was not found in the home's script folder")
assert (track:add_processor_by_index (hold, 1, nil, true) == 0, "cannot add the peak hold")
local held = hold:to_insert ():plugin (0):to_luaproc ():shmem ():to_float (0):array ()

-- Middle C on channel 1 for the whole run: the sound the main program makes of it comes back.
local function send (bytes)
	local event = C.ByteVector ()
	event:add (bytes)
	track:write_immediate_event (Evoral.EventType.MIDI_EVENT, event:size (), event:to_array ())
end
local start = Session:transport_sample ()
Session:request_roll (ARDOUR.TransportRequestSource.TRS_UI)
send ({ 0x90, 60, 100 })
sleep (seconds)
send ({ 0x80, 60, 0 })
local moved = Session:transport_sample () - start
Session:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)

print (string.format ("blocks: %d in %g s, transport moved %d samples", held[2], seconds, moved))
print ("peak: " .. dbfs (held[1]) .. " dBFS")
finish (true, held[2], dbfs (held[1]))
