// stb's font reader and PNG writer, compiled once for the drawer without
// cairo. Their headers come as system headers, so their own warnings stay
// out of ours.

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

// Pictures are handed over as bytes; the writer opens no file.
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
