#ifdef GL_ES
precision mediump int;
precision mediump float;
#endif

attribute vec4 a_position;
attribute vec2 a_texcoord;

varying vec2 v_texcoord;

void main()
{
    // The background plane is given in clip space already.
    gl_Position = a_position;
    v_texcoord = a_texcoord;
}
