-- A pass-through processor that keeps the largest absolute sample it has seen and the number of
-- blocks it has run, in its shared memory where ardour_session.lua reads them. Installed in the
-- temporary home's script folder by ardour_session.sh; the host finds it by the name below.
ardour {
	["type"]    = "dsp",
	name        = "Nimbulo Output Peak Hold",
	category    = "Utility",
	license     = "MIT",
	author      = "Nimbulo-Dovo tests",
	description = [[Holds the output peak and counts the blocks run]]
}

function dsp_ioconfig ()
	return { { audio_in = -1, audio_out = -1 } }
end

function dsp_init (rate)
	self:shmem ():allocate (2)
	self:shmem ():clear ()
end

function dsp_run (ins, outs, n_samples)
	local held = self:shmem ():to_float (0):array ()
	for c = 1, #ins do
		if ins[c] ~= outs[c] then
			ARDOUR.DSP.copy_vector (outs[c], ins[c], n_samples)
		end
		held[1] = ARDOUR.DSP.compute_peak (outs[c], n_samples, held[1])
	end
	held[2] = held[2] + 1
end
