// The calls of OpenGL ES, forwarded to its library as they are first made: see `SharedLibrary`. A function that the
// game starts to use is added here, in the order of the names.
#include <GLES3/gl3.h>

#include "engine/base/shared_library.h"

namespace {

// Initialised at compile time, so it is ready even if another file's static initialiser makes a GL
// call before this file's would have run. On Linux this library also exports the functions of
// OpenGL ES 3, despite the 2 in its name.
constinit engine::SharedLibrary Gles("libGLESv2.so.2");

} // namespace

// Each entry gives the library, the return type, the function's name, its parameters and then the
// same parameters as arguments. The parentheses round the last two keep their commas from
// splitting them into more macro arguments; a function without parameters has two empty pairs, as
// glCreateProgram does. Return type and parameters must match the declaration in gl3.h. The
// argument names must keep the order of the parameters: GLenum and GLuint are the same type
// underneath, so glBindTexture with target and texture swapped would still compile and pass each
// value in the other's place.
QUOR_FORWARD(Gles, void, glActiveTexture, (GLenum texture), (texture))
QUOR_FORWARD(Gles, void, glAttachShader, (GLuint program, GLuint shader), (program, shader))
QUOR_FORWARD(Gles, void, glBindBuffer, (GLenum target, GLuint buffer), (target, buffer))
QUOR_FORWARD(Gles, void, glBindFramebuffer, (GLenum target, GLuint framebuffer), (target, framebuffer))
QUOR_FORWARD(Gles, void, glBindRenderbuffer, (GLenum target, GLuint renderbuffer), (target, renderbuffer))
QUOR_FORWARD(Gles, void, glBindTexture, (GLenum target, GLuint texture), (target, texture))
QUOR_FORWARD(Gles, void, glBindVertexArray, (GLuint array), (array))
QUOR_FORWARD(Gles, void, glBlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor))
QUOR_FORWARD(Gles, void, glBlendFuncSeparate,
             (GLenum sfactorRGB, GLenum dfactorRGB, GLenum sfactorAlpha, GLenum dfactorAlpha),
             (sfactorRGB, dfactorRGB, sfactorAlpha, dfactorAlpha))
QUOR_FORWARD(Gles, void, glBlitFramebuffer,
             (GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0, GLint dstX1, GLint dstY1,
              GLbitfield mask, GLenum filter),
             (srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1, mask, filter))
QUOR_FORWARD(Gles, void, glBufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage),
             (target, size, data, usage))
QUOR_FORWARD(Gles, GLenum, glCheckFramebufferStatus, (GLenum target), (target))
QUOR_FORWARD(Gles, void, glClear, (GLbitfield mask), (mask))
QUOR_FORWARD(Gles, void, glClearBufferfv, (GLenum buffer, GLint drawbuffer, const GLfloat* value),
             (buffer, drawbuffer, value))
QUOR_FORWARD(Gles, void, glClearColor, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha),
             (red, green, blue, alpha))
QUOR_FORWARD(Gles, void, glColorMask, (GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha),
             (red, green, blue, alpha))
QUOR_FORWARD(Gles, void, glCompileShader, (GLuint shader), (shader))
QUOR_FORWARD(Gles, GLuint, glCreateProgram, (), ())
QUOR_FORWARD(Gles, GLuint, glCreateShader, (GLenum type), (type))
QUOR_FORWARD(Gles, void, glDeleteBuffers, (GLsizei n, const GLuint* buffers), (n, buffers))
QUOR_FORWARD(Gles, void, glDeleteFramebuffers, (GLsizei n, const GLuint* framebuffers), (n, framebuffers))
QUOR_FORWARD(Gles, void, glDeleteRenderbuffers, (GLsizei n, const GLuint* renderbuffers), (n, renderbuffers))
QUOR_FORWARD(Gles, void, glDeleteShader, (GLuint shader), (shader))
QUOR_FORWARD(Gles, void, glDeleteTextures, (GLsizei n, const GLuint* textures), (n, textures))
QUOR_FORWARD(Gles, void, glDeleteVertexArrays, (GLsizei n, const GLuint* arrays), (n, arrays))
QUOR_FORWARD(Gles, void, glDepthFunc, (GLenum func), (func))
QUOR_FORWARD(Gles, void, glDepthMask, (GLboolean flag), (flag))
QUOR_FORWARD(Gles, void, glDisable, (GLenum cap), (cap))
QUOR_FORWARD(Gles, void, glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count))
QUOR_FORWARD(Gles, void, glDrawElements, (GLenum mode, GLsizei count, GLenum type, const void* indices),
             (mode, count, type, indices))
QUOR_FORWARD(Gles, void, glEnable, (GLenum cap), (cap))
QUOR_FORWARD(Gles, void, glEnableVertexAttribArray, (GLuint index), (index))
QUOR_FORWARD(Gles, void, glFramebufferRenderbuffer,
             (GLenum target, GLenum attachment, GLenum renderbuffertarget, GLuint renderbuffer),
             (target, attachment, renderbuffertarget, renderbuffer))
QUOR_FORWARD(Gles, void, glFramebufferTexture2D,
             (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level),
             (target, attachment, textarget, texture, level))
QUOR_FORWARD(Gles, void, glFrontFace, (GLenum mode), (mode))
QUOR_FORWARD(Gles, void, glGenBuffers, (GLsizei n, GLuint* buffers), (n, buffers))
QUOR_FORWARD(Gles, void, glGenFramebuffers, (GLsizei n, GLuint* framebuffers), (n, framebuffers))
QUOR_FORWARD(Gles, void, glGenRenderbuffers, (GLsizei n, GLuint* renderbuffers), (n, renderbuffers))
QUOR_FORWARD(Gles, void, glGenTextures, (GLsizei n, GLuint* textures), (n, textures))
QUOR_FORWARD(Gles, void, glGenVertexArrays, (GLsizei n, GLuint* arrays), (n, arrays))
QUOR_FORWARD(Gles, void, glGenerateMipmap, (GLenum target), (target))
QUOR_FORWARD(Gles, void, glGetIntegerv, (GLenum pname, GLint* data), (pname, data))
QUOR_FORWARD(Gles, void, glGetProgramiv, (GLuint program, GLenum pname, GLint* params), (program, pname, params))
QUOR_FORWARD(Gles, void, glGetShaderInfoLog, (GLuint shader, GLsizei bufSize, GLsizei* length, GLchar* infoLog),
             (shader, bufSize, length, infoLog))
QUOR_FORWARD(Gles, void, glGetShaderiv, (GLuint shader, GLenum pname, GLint* params), (shader, pname, params))
QUOR_FORWARD(Gles, const GLubyte*, glGetString, (GLenum name), (name))
QUOR_FORWARD(Gles, GLint, glGetUniformLocation, (GLuint program, const GLchar* name), (program, name))
QUOR_FORWARD(Gles, GLboolean, glIsEnabled, (GLenum cap), (cap))
QUOR_FORWARD(Gles, void, glLinkProgram, (GLuint program), (program))
QUOR_FORWARD(Gles, void, glPixelStorei, (GLenum pname, GLint param), (pname, param))
QUOR_FORWARD(Gles, void, glReadPixels,
             (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels),
             (x, y, width, height, format, type, pixels))
QUOR_FORWARD(Gles, void, glRenderbufferStorage, (GLenum target, GLenum internalformat, GLsizei width, GLsizei height),
             (target, internalformat, width, height))
QUOR_FORWARD(Gles, void, glScissor, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))
QUOR_FORWARD(Gles, void, glShaderSource,
             (GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length),
             (shader, count, string, length))
QUOR_FORWARD(Gles, void, glStencilFunc, (GLenum func, GLint ref, GLuint mask), (func, ref, mask))
QUOR_FORWARD(Gles, void, glStencilOp, (GLenum fail, GLenum zfail, GLenum zpass), (fail, zfail, zpass))
QUOR_FORWARD(Gles, void, glTexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param))
QUOR_FORWARD(Gles, void, glTexStorage2D,
             (GLenum target, GLsizei levels, GLenum internalformat, GLsizei width, GLsizei height),
             (target, levels, internalformat, width, height))
QUOR_FORWARD(Gles, void, glTexSubImage2D,
             (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height, GLenum format,
              GLenum type, const void* pixels),
             (target, level, xoffset, yoffset, width, height, format, type, pixels))
QUOR_FORWARD(Gles, void, glUniform1f, (GLint location, GLfloat v0), (location, v0))
QUOR_FORWARD(Gles, void, glUniform1i, (GLint location, GLint v0), (location, v0))
QUOR_FORWARD(Gles, void, glUniform1iv, (GLint location, GLsizei count, const GLint* value), (location, count, value))
QUOR_FORWARD(Gles, void, glUniform2f, (GLint location, GLfloat v0, GLfloat v1), (location, v0, v1))
QUOR_FORWARD(Gles, void, glUniform3f, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2), (location, v0, v1, v2))
QUOR_FORWARD(Gles, void, glUniform3fv, (GLint location, GLsizei count, const GLfloat* value), (location, count, value))
QUOR_FORWARD(Gles, void, glUniform4f, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3),
             (location, v0, v1, v2, v3))
QUOR_FORWARD(Gles, void, glUniform4fv, (GLint location, GLsizei count, const GLfloat* value), (location, count, value))
QUOR_FORWARD(Gles, void, glUniformMatrix4fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value),
             (location, count, transpose, value))
QUOR_FORWARD(Gles, void, glUseProgram, (GLuint program), (program))
QUOR_FORWARD(Gles, void, glVertexAttribPointer,
             (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* pointer),
             (index, size, type, normalized, stride, pointer))
QUOR_FORWARD(Gles, void, glViewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))
