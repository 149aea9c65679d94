// The planning layouts' common set-up and their table units live in this folder.
