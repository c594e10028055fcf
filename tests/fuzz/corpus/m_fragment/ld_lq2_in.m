figure(1)
plot(id, Ld)
% a comment

title('Ld')
